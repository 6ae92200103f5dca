// The event loop a test of the automation side runs in: a QCoreApplication
// under a made-up program name, living as long as the test's scope.
#pragma once

#include <QCoreApplication>

struct TestCoreApplication {
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QCoreApplication application{argc, argv};
};
