#pragma once
// The main of a benchmark that needs a Qt application (App: QGuiApplication
// or QApplication): offscreen unless the environment names a platform.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>

namespace quib::bench {

template <class App>
int runWithQt(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace quib::bench
