// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a press costs, piece by piece and as a whole through the real click on a shown window
// (offscreen unless QT_QPA_PLATFORM says otherwise).
#include "ballistics/ballistics.h"
#include "forms/application.h"
#include "forms/canvas.h"
#include "forms/image.h"
#include "numtext/numtext.h"
#include "plot/plot.h"
#include "plain_picture.h"
#include "unit1/unit1.h"

#include <QFont>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QString local(QString text)
{
    return text.replace(u'.', QString::fromUcs4(&lcl::Application->UserSeparators().decimal, 1));
}

// The four fields of a typical shot, as the press reads them.
void BM_ParameterRead(benchmark::State &state)
{
    const QString fields[] = {"20", "45", local("30.5"), "3"};
    const numtext::Separators &sep = lcl::Application->UserSeparators();
    for (auto _ : state) {
        for (const QString &f : fields)
            benchmark::DoNotOptimize(numtext::strToFloat(f.toStdString(), sep));
    }
}
BENCHMARK(BM_ParameterRead);

void BM_HitCheck(benchmark::State &state)
{
    double V0 = 20, A = 45, S = 30, H = 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(V0);
        const double L = ballistics::heightAtWall(V0, A, S);
        benchmark::DoNotOptimize(ballistics::verdict(L, H));
    }
}
BENCHMARK(BM_HitCheck);

void BM_DisplayRule(benchmark::State &state)
{
    double L = 7.921;
    const numtext::Separators &sep = lcl::Application->UserSeparators();
    for (auto _ : state) {
        benchmark::DoNotOptimize(L);
        benchmark::DoNotOptimize(numtext::floatToStr(L, sep));
    }
}
BENCHMARK(BM_DisplayRule);

// One picture drawn over and over on the same canvas.
template <class Picture, class Canvas, auto draw>
void drawOver(benchmark::State &state, Picture picture)
{
    Canvas canvas(picture);
    for (auto _ : state) {
        draw(canvas, 20, 45, 30, 3);
        benchmark::ClobberMemory();
    }
}

void BM_Plot(benchmark::State &state)
{
    drawOver<raster::Picture, lcl::TCanvas, plot::drawThrow>(state, raster::Picture(400, 200));
}
BENCHMARK(BM_Plot);

// The same picture rendered plainly from its rules (tests/reference/plain_picture.h: each
// line tested pixel by pixel over its bounding box), measured in the same run for the ratio.
void BM_PlotPlain(benchmark::State &state)
{
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(lcl::clWhite);
    drawOver<QImage &, plain::Canvas, plain::drawThrow>(state, picture);
}
BENCHMARK(BM_PlotPlain);

// The floor of any plot: filling the picture once.
void BM_Fill400x200(benchmark::State &state)
{
    QImage picture(400, 200, QImage::Format_RGB32);
    for (auto _ : state) {
        picture.fill(lcl::clWhite);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Fill400x200);

// A shown main window with a typical shot typed in.
struct ShownWindow {
    ShownWindow()
    {
        Form1 = form.get();
        form->Edit1->setText("20");
        form->Edit2->setText("45");
        form->Edit3->setText("30");
        form->Edit4->setText("3");
        form->show();
        (void)QTest::qWaitForWindowExposed(form.get());
    }
    ~ShownWindow() { Form1 = nullptr; }
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>();
};

void press(benchmark::State &state, QPushButton *TForm1::*button)
{
    ShownWindow w;
    QPushButton *b = w.form.get()->*button;
    b->click(); // the first plot creates the picture
    for (auto _ : state)
        b->click();
    // Nothing piled up: let the window repaint once before it goes.
    QCoreApplication::processEvents();
}

// The click alone: a shown button whose handler does nothing, through the same dispatch.
void BM_PressNothing(benchmark::State &state)
{
    ShownWindow w;
    QPushButton button(w.form.get());
    button.show();
    QObject::connect(&button, &QPushButton::clicked, w.form.get(),
                     [] { lcl::Application->Dispatch([] {}); });
    for (auto _ : state)
        button.click();
}
BENCHMARK(BM_PressNothing)->MinTime(0.5);

void BM_PressThrow(benchmark::State &state) { press(state, &TForm1::Button1); }
void BM_PressPlot(benchmark::State &state) { press(state, &TForm1::Button2); }
BENCHMARK(BM_PressThrow)->MinTime(0.5);
BENCHMARK(BM_PressPlot)->MinTime(0.5);

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    lcl::TApplication application(argc, argv);
    lcl::Application->Initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
