// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// GNU MPFR loaded by the first press that needs it rather than at start-up, where mapping
// it and GMP cost the window a few per cent of its time to appear and some 300 kB. The
// program defines the MPFR functions the arithmetic calls; each looks the library's own up
// on its first call. Only the program is built with this (src/CMakeLists.txt): the tests
// link MPFR itself. A function the arithmetic starts to call must be added here, or the
// program does not link.
#include "error.h"

#include <gmp.h>
#include <mpfr.h>

#include <dlfcn.h>

#include <string>

namespace {

void *library()
{
    // RTLD_LOCAL: the library's calls among its own functions stay inside it.
    static void *const handle = [] {
        void *h = dlopen(BALLTHROW_MPFR_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!h)
            throw lcl::Error(std::string("Cannot load GNU MPFR: ") + dlerror());
        return h;
    }();
    return handle;
}

template <class Function> Function resolve(const char *name)
{
    void *f = dlsym(library(), name);
    if (!f)
        throw lcl::Error(std::string("GNU MPFR lacks ") + name);
    return reinterpret_cast<Function>(f);
}

} // namespace

// The name in parentheses, as mpfr.h may also define it as a macro.
#define BALLTHROW_LAZY(result, name, parameters, arguments)                                  \
    extern "C" result(name) parameters                                                       \
    {                                                                                        \
        static const auto f = resolve<result(*) parameters>(#name);                          \
        return f arguments;                                                                  \
    }

BALLTHROW_LAZY(int, mpfr_add, (mpfr_ptr r, mpfr_srcptr a, mpfr_srcptr b, mpfr_rnd_t m), (r, a, b, m))
BALLTHROW_LAZY(int, mpfr_sub, (mpfr_ptr r, mpfr_srcptr a, mpfr_srcptr b, mpfr_rnd_t m), (r, a, b, m))
BALLTHROW_LAZY(int, mpfr_mul, (mpfr_ptr r, mpfr_srcptr a, mpfr_srcptr b, mpfr_rnd_t m), (r, a, b, m))
BALLTHROW_LAZY(int, mpfr_div, (mpfr_ptr r, mpfr_srcptr a, mpfr_srcptr b, mpfr_rnd_t m), (r, a, b, m))
BALLTHROW_LAZY(int, mpfr_sin, (mpfr_ptr r, mpfr_srcptr a, mpfr_rnd_t m), (r, a, m))
BALLTHROW_LAZY(int, mpfr_cos, (mpfr_ptr r, mpfr_srcptr a, mpfr_rnd_t m), (r, a, m))
BALLTHROW_LAZY(int, mpfr_tan, (mpfr_ptr r, mpfr_srcptr a, mpfr_rnd_t m), (r, a, m))
BALLTHROW_LAZY(int, mpfr_rint, (mpfr_ptr r, mpfr_srcptr a, mpfr_rnd_t m), (r, a, m))
BALLTHROW_LAZY(int, mpfr_trunc, (mpfr_ptr r, mpfr_srcptr a), (r, a))
BALLTHROW_LAZY(int, mpfr_set_ld, (mpfr_ptr r, long double a, mpfr_rnd_t m), (r, a, m))
BALLTHROW_LAZY(long double, mpfr_get_ld, (mpfr_srcptr a, mpfr_rnd_t m), (a, m))
BALLTHROW_LAZY(double, mpfr_get_d, (mpfr_srcptr a, mpfr_rnd_t m), (a, m))
BALLTHROW_LAZY(int, mpfr_subnormalize, (mpfr_ptr r, int t, mpfr_rnd_t m), (r, t, m))
BALLTHROW_LAZY(int, mpfr_set_emin, (mpfr_exp_t e), (e))
BALLTHROW_LAZY(int, mpfr_set_emax, (mpfr_exp_t e), (e))
BALLTHROW_LAZY(mpfr_exp_t, mpfr_get_emin, (void), ())
BALLTHROW_LAZY(mpfr_exp_t, mpfr_get_emax, (void), ())
BALLTHROW_LAZY(int, mpfr_cmp_si_2exp, (mpfr_srcptr a, long b, mpfr_exp_t e), (a, b, e))
BALLTHROW_LAZY(int, mpfr_cmp_ui_2exp, (mpfr_srcptr a, unsigned long b, mpfr_exp_t e), (a, b, e))
BALLTHROW_LAZY(int, mpfr_regular_p, (mpfr_srcptr a), (a))
