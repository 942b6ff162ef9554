// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit1.h"

#include "forms/accessibility.h"
#include "forms/controls.h"
#include "forms/placement.h"
#include "press/press.h"

#include <string>

TForm1 *Form1 = nullptr;
double V0 = 0, A = 0, S = 0, H = 0;

namespace {

// Where the window's frame opens (its top-left corner, on the screen).
constexpr QPoint storedPosition(1, 538);

// Each value is stored as soon as it is read, so a bad field leaves the ones before it new
// and itself and the ones after it as the previous press left them.
void readShot(const TForm1 &form)
{
    const std::string texts[] = {form.Edit1->text().toStdString(), form.Edit2->text().toStdString(),
                                 form.Edit3->text().toStdString(), form.Edit4->text().toStdString()};
    press::readShot({texts[0], texts[1], texts[2], texts[3]}, lcl::Application->UserSeparators(),
                    {&V0, &A, &S, &H});
}

} // namespace

TForm1::TForm1(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    // The stored position, or as near to it as lets the whole window be on the screen.
    lcl::placeOnScreen(this, storedPosition);
    for (QLabel *label : findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        label->setMinimumWidth(label->width());
        lcl::fitCaption(label);
    }
    // The first two labels paint their own background in the theme's colours, which they
    // keep when the window turns white.
    lcl::setBrushColor(Label1, lcl::clMenuBar);
    lcl::setBrushColor(Label2, lcl::clInactiveBorder);
    // A label's name is its caption without the spaces that place it; a field is labelled
    // by its caption, which a reader says for it, and which is named as the field is, with
    // its unit.
    for (QLabel *label : findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (label != Label10 && label != Label12) // named by what they show
            label->setAccessibleName(label->text().simplified());
    }
    const std::pair<QLabel *, QLineEdit *> fields[] = {
        {Label1, Edit1}, {Label2, Edit2}, {Label3, Edit3}, {Label4, Edit4}};
    for (const auto &[caption, field] : fields) {
        caption->setBuddy(field);
        caption->setAccessibleName(field->accessibleName());
        lcl::tellFocusFirst(field);
    }
    // L and the verdict with their captions: a line of results that a reader reads out
    // after each "Бросок".
    results_ = new lcl::TNotice(this, {Label9, Label10, Label11, Label12});
    results_->setObjectName(QStringLiteral("results"));
    results_->setAccessibleName(QStringLiteral("Результат броска"));
    // The picture takes no focus; a reader is told of it, and of what it shows, after each
    // "Траектория" that draws it.
    drawn_ = new lcl::TNotice(this, {Image1});
    drawn_->setObjectName(QStringLiteral("drawn"));
    drawn_->setAccessibleName(QStringLiteral("Рисунок «") + Image1->accessibleName() + u'»');
    // Both again, when the user asks for the status bar.
    status_ = new lcl::TStatusBar(this, 2);
    status_->setObjectName(QStringLiteral("status"));
    lcl::bindClick(Button1, this, &TForm1::Button1Click);
    lcl::bindClick(Button2, this, &TForm1::Button2Click);
}

void TForm1::Button1Click(QObject *)
{
    readShot(*this);
    const press::Captions captions = press::throwCaptions(V0, A, S, H, lcl::Application->UserSeparators());
    lcl::setCaption(Label10, QString::fromStdString(captions.L));
    lcl::setCaption(Label12, QString::fromStdString(captions.verdict));
    results_->Renewed();
    status_->SetPanelText(0, results_->accessibleName());
}

void TForm1::Button2Click(QObject *)
{
    readShot(*this);
    lcl::setBrushColor(this, lcl::clWhite);
    const QString described = QString::fromStdString(
        press::plotThrow(*Image1->Canvas(), V0, A, S, H, lcl::Application->UserSeparators()));
    Image1->setAccessibleDescription(described);
    drawn_->Renewed(described);
    status_->SetPanelText(1, drawn_->told());
}
