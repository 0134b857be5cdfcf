// The user interface changes the document only through the edit layer, and
// the compiler holds it to that: what the windows get is a const document
// and the edit layer's handle, and nothing they can call turns either into
// a mutable Document or Map. The checks on the types are made when this
// file compiles; the test run checks the sources for the ways around them.
#include "document/Document.h"
#include "document/Map.h"
#include "document/edit/Edits.h"
#include "document/edit/Editor.h"
#include "ui/MainWindow.h"
#include "ui/windows/FieldControl.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace quib;

// What the main window and the settings windows hand out.
static_assert(std::is_same_v<decltype(std::declval<MainWindow&>().document()), const Document&>);
static_assert(std::is_same_v<decltype(std::declval<MainWindow&>().editor()), edit::Editor>);
static_assert(std::is_same_v<decltype(std::declval<WindowServices&>().doc()), const Document&>);
static_assert(std::is_same_v<decltype(WindowServices::editor), edit::Editor>);

// The handle reads as const and leads back to no mutable document or map.
static_assert(std::is_same_v<decltype(std::declval<edit::Editor&>().document()), const Document&>);
static_assert(std::is_same_v<decltype(std::declval<edit::Editor&>().map()), const Map&>);
static_assert(!std::is_convertible_v<edit::Editor, Document&>);
static_assert(!std::is_convertible_v<edit::Editor&, Document&>);
static_assert(!std::is_constructible_v<Document&, edit::Editor&>);
static_assert(!std::is_convertible_v<edit::Editor, Map&>);
// A const document makes no handle; a mutable one does (the core, quib-tool
// and the tests call the edit layer with their documents).
static_assert(!std::is_constructible_v<edit::Editor, const Document&>);
static_assert(!std::is_default_constructible_v<edit::Editor>);
static_assert(std::is_convertible_v<Document&, edit::Editor>);

// A const document gives a const map and a const history.
static_assert(std::is_same_v<decltype(std::declval<const Document&>().map()), const Map&>);
static_assert(std::is_same_v<decltype(std::declval<const Document&>().undoStack()), const UndoStack&>);

// A const map gives its modules as const: no record of a const document
// can be changed through the module that owns it.
static_assert(std::is_same_v<decltype(*std::declval<const Map&>().units), const Units&>);
static_assert(std::is_same_v<decltype(std::declval<const Map&>().triggers.operator->()), const Triggers*>);
static_assert(!std::is_convertible_v<const MapModule<Units>&, std::unique_ptr<Units>&>);
static_assert(std::is_same_v<decltype(*std::declval<Map&>().units), Units&>);

// The two building blocks that hand a change a mutable map take the
// document itself, which the handle does not give.
using MapChange = std::function<void(Map&)>;
static_assert(std::is_invocable_v<decltype(&edit::apply), Document&, std::string, std::vector<Target>, MapChange,
                                  std::optional<MergeKey>>);
static_assert(!std::is_invocable_v<decltype(&edit::apply), edit::Editor, std::string, std::vector<Target>, MapChange,
                                   std::optional<MergeKey>>);
static_assert(std::is_invocable_v<decltype(&edit::editRecord), Document&, Target, std::string, MapChange, int>);
static_assert(!std::is_invocable_v<decltype(&edit::editRecord), edit::Editor, Target, std::string, MapChange, int>);

namespace {

// The files under `folder` of the source tree, relative to the tree.
QStringList sourcesUnder(const QString& folder)
{
    const QDir root(QStringLiteral(QUIB_SOURCE_DIR));
    QStringList out;
    QDirIterator it(root.filePath(folder), {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << root.relativeFilePath(it.next());
    out.sort();
    return out;
}

QByteArray contentOf(const QString& relative)
{
    QFile f(QDir(QStringLiteral(QUIB_SOURCE_DIR)).filePath(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class EditBoundaryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only the edit layer's sources reach the document behind a handle, and
    // the user interface and the program's start-up cast no const away.
    void noWayAroundTheHandle()
    {
        const QStringList all = sourcesUnder(QStringLiteral("src"));
        QVERIFY(all.size() > 50);
        QStringList unlocking;
        for (const QString& f : all)
            if (contentOf(f).contains("\"document/edit/EditorAccess.h\""))
                unlocking << f;
        QVERIFY(!unlocking.isEmpty());
        for (const QString& f : unlocking)
            QVERIFY2(f.startsWith(QLatin1String("src/document/edit/")) && f.endsWith(QLatin1String(".cpp")),
                     qPrintable(f));

        for (const QString& folder : {QStringLiteral("src/ui"), QStringLiteral("src/app")})
            for (const QString& f : sourcesUnder(folder)) {
                const QByteArray text = contentOf(f);
                QVERIFY2(!text.isEmpty(), qPrintable(f));
                QVERIFY2(!text.contains("const_cast"), qPrintable(f));
                QVERIFY2(!text.contains("EditorAccess"), qPrintable(f));
            }
    }
};

QTEST_MAIN(EditBoundaryTest)
#include "EditBoundaryTest.moc"
