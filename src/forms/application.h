// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: start-up (Initialize, CreateForm, Run) and the one place where
// an error escaping a click handler is caught and shown to the user as the error report.
#pragma once

#include "numtext/numtext.h"

#include <QApplication>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lcl {

class TApplication {
public:
    TApplication(int &argc, char **argv);
    ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    void Initialize();

    // Creates a top-level window owned by the application; the first one is the main window.
    template <class TForm> void CreateForm(TForm *&form)
    {
        auto created = std::make_unique<TForm>();
        form = created.get();
        if (!mainForm_)
            mainForm_ = form;
        forms_.push_back(std::move(created));
    }

    // Shows the main window and runs the event loop until it is closed.
    int Run();

    // The decimal and thousands separators of the user's locale, read at start-up; what
    // the window reads its fields and writes its captions with. A test may set its own.
    const numtext::Separators &UserSeparators() const noexcept { return userSeparators_; }
    void SetUserSeparators(const numtext::Separators &separators) noexcept { userSeparators_ = separators; }

    // The executable's name without folder and extension.
    QString Title() const;

    // Runs a handler as a click dispatch does: whatever escapes it ends up in the report.
    // Should the report itself fail, a plain message box says the same; should that fail
    // too, the message goes to the standard error and the process ends with exit code 1.
    void Dispatch(const std::function<void()> &handler) noexcept;

    // The modal error report. OK returns; every other answer ends the process at once with
    // exit code 0.
    void ShowException(const std::string &message);
    // The same text and answers in a plain message box, which needs less to be shown.
    void ShowPlainException(const std::string &message);

    // The report's text for a message.
    static QString reportText(const std::string &message);

private:
    // Rounds the screen's scale to a whole number; constructed before the QApplication,
    // the only time Qt reads it.
    struct WholeScale {
        WholeScale();
    };
    WholeScale wholeScale_;
    QApplication qt_;
    std::vector<std::unique_ptr<QWidget>> forms_;
    QWidget *mainForm_ = nullptr;
    numtext::Separators userSeparators_;
};

extern TApplication *Application;

} // namespace lcl
