#pragma once

// Included by the file that compiles one test source into its folder's test program, before the
// test source itself, with VOZLOG_TEST_ENTRY naming the function that the program's main calls
// for this test. The test's QTEST_MAIN (QTEST_GUILESS_MAIN, QTEST_APPLESS_MAIN) then defines that
// function instead of main; what it runs is unchanged.

#include <QTest>

#ifndef VOZLOG_TEST_ENTRY
#error "VOZLOG_TEST_ENTRY names the test's entry function"
#endif

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                                  \
    int VOZLOG_TEST_ENTRY(int argc, char* argv[])                                                            \
    {                                                                                                        \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                   \
        __VA_ARGS__                                                                                          \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
