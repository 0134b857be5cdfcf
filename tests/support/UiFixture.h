#pragma once
// Fixture code the Qt UI tests share: the run folder with its type
// database, writable copies of corpus maps, a main window in its normal
// state, the corpus maps as data rows and the bytes of a file.
#include "mapfile/MPR.h"
#include "platform/QtShell.h"
#include "support/QueuedShell.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"
#include "support/TestMainWindow.h"
#include "ui/MainWindow.h"
#include "ui/Resources.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace quib::test {

// Makes the run folder current and loads its Quib.inf into `types`, as the
// program does on start; false if either fails.
inline bool loadRunFolderTypes(TypeDatabase& types)
{
    return QDir::setCurrent(QStringLiteral(QUIB_RUN_DIR)) && INF_loadInformationFrom(types, "Quib.inf");
}

// Copies the map at `from` into `dir` as `name`, writable by its owner (the
// corpus files are read-only); the copy's path, or empty if it failed.
inline QString copyWritable(const QTemporaryDir& dir, const QString& from, const QString& name)
{
    const QString to = dir.filePath(name);
    if (!QFile::copy(from, to))
        return {};
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    return to;
}

// What a test of a main window on a copy of a map keeps between its
// functions: the answering shell, the type database, the window, the
// folder of the copy and the copy's path. The window goes before the shell.
struct MapWindowFixture {
    QueuedShell shell;
    TypeDatabase types;
    std::unique_ptr<TestMainWindow> window;
    std::unique_ptr<QTemporaryDir> dir;
    QString mapPath;
};

// Opens `path` in `w`; false if the window is left on an untitled map.
inline bool openMap(MainWindow& w, const QString& path)
{
    w.openFile(path.toStdString());
    return !w.document().isUntitled();
}

// A main window with the program's menus, in its normal state whatever the
// saved settings say.
inline std::unique_ptr<TestMainWindow> newMainWindow(QtShell& shell, const TypeDatabase& types)
{
    auto w = std::make_unique<TestMainWindow>(shell, types);
    w->setWindowState(Qt::WindowNoState);
    return w;
}

// Shows `w` at 1000 x 700; false if it never becomes exposed.
inline bool showAndWait(MainWindow& w)
{
    w.resize(1000, 700);
    w.show();
    return QTest::qWaitForWindowExposed(&w);
}

// The file names of every map of the corpus, and the path of one of them.
inline QStringList corpusMapNames()
{
    return QDir(QStringLiteral(QUIB_CORPUS_DIR)).entryList({"*.map", "*.mpr"});
}
inline QString corpusPath(const QString& name) { return QStringLiteral(QUIB_CORPUS_DIR "/") + name; }

// The bytes of the file at `path` (empty if it cannot be read).
inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Saves `map` to `path` and gives back the bytes written.
inline QByteArray savedBytes(const Map& map, const QString& path)
{
    MPR_saveMapTo(map, path.toStdString());
    return readAll(path);
}

} // namespace quib::test
