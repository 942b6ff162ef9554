// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/application.h"
#include "unit1/unit1.h"

int main(int argc, char *argv[])
{
    lcl::TApplication application(argc, argv);
    lcl::Application->Initialize();
    lcl::Application->CreateForm(Form1);
    lcl::Application->Run();
    return 0;
}
