#include "ui/MainWindow.h"

#include "core/Fatal.h"
#include "core/Version.h"
#include "mapfile/MPR.h"
#include "platform/QtShell.h"
#include "ui/Commands.h"
#include "ui/MapView.h"
#include "ui/Minimap.h"
#include "ui/windows/ScriptingWindows.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>

#include <filesystem>

namespace quib {

namespace {

constexpr std::size_t kTitleLimit = 255;

QString qs(std::string_view s) { return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size())); }

QWidget* makeAboutWindow(QWidget* owner)
{
    auto* about = new QWidget(owner, Qt::Window);
    about->setWindowTitle(QStringLiteral("About QUIB"));
    about->setFixedSize(544, 304);
    const char* lines[15] = {"", "Quib 0.45(beta)", "", "A map editor for scenario files", "", "", "", "",
                             "", "", "", "", "", "", ""};
    for (int i = 0; i < 15; ++i) {
        auto* label = new QLabel(QString::fromLatin1(lines[i]), about);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(16, 16 * i, 512, 16);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), about);
    ok->setGeometry(144, 240, 256, 32);
    QObject::connect(ok, &QPushButton::clicked, about, &QWidget::hide);
    return about;
}

} // namespace

bool* ViewToggles::flag(int command)
{
    bool* flags[] = {&showBuildings, &showUnits,     &showInfantry, &showAircraft, &showTerrain,
                     &showWaypoints, &showTubes,     &showCelltags, &showOverlay,  &showTransparent};
    if (command == cmdToggleGround)
        return &showGround;
    return command >= cmdToggleFirst && command <= cmdToggleLast ? flags[command - cmdToggleFirst] : nullptr;
}

std::string mainWindow_title(std::string_view text)
{
    std::string title{kProgramTitle};
    title += " - ";
    title += text;
    if (title.size() > kTitleLimit)
        title.resize(kTitleLimit);
    return title;
}

MainWindow::MainWindow(QtShell& shell, const std::vector<MenuDef>& menus, const TypeDatabase& types)
    : shell_(shell), types_(types), doc_(types), view_(new MapView(doc_, types, toggles_, this))
{
    setCentralWidget(view_);
    connect(view_, &MapView::statusChanged, this, [this](const QString& text) { statusBar()->showMessage(text); });
    statusBar()->showMessage(view_->statusText());
    setWindowTitle(qs(kProgramTitle));
    setAttribute(Qt::WA_DeleteOnClose, false);
    actions_ = menus_build(menuBar(), menus, [this](int command) { doCommand(command); });
    for (int c = cmdToggleFirst; c <= cmdToggleLast; ++c)
        if (QAction* a = action(c))
            a->setChecked(*toggles_.flag(c));
    setUpViewExtras();
    setWindowState(Qt::WindowMaximized);
    aboutWindow_ = makeAboutWindow(this);
    scriptingWindows_ = {new TeamtypesWindow(doc_, this), new ScriptsWindow(doc_, this),
                         new TaskforcesWindow(doc_, this), new AITriggersWindow(doc_, this),
                         new VariableNamesWindow(doc_, this)};
    for (ScriptingWindow* w : scriptingWindows_)
        connect(w, &ScriptingWindow::status, this, [this](const QString& text) { statusBar()->showMessage(text); });
    observer_ = doc_.addObserver([this](const Change& change) {
        // A loaded map: the settings windows showed the old one. The file
        // notice that follows a load or save renames the title.
        if (change.part == DocPart::All)
            closeNonMainWindows();
        else if (change.part == DocPart::File)
            showName();
        view_->documentChanged(change);
        minimap_->documentChanged(change);
        updateEditItems();
    });
    setUpEditing();
    showName();
}

MainWindow::~MainWindow()
{
    // A drag still open ends here, while the document lives; the palettes
    // go before the selection they share.
    view_->endGesture();
    delete palettes_;
    palettes_ = nullptr;
    // The windows on the document end before it (they listen to it).
    for (ScriptingWindow*& w : scriptingWindows_) {
        delete w;
        w = nullptr;
    }
    doc_.removeObserver(observer_);
}

QAction* MainWindow::action(int command) const
{
    for (QAction* a : actions_)
        if (a->data().toInt() == command)
            return a;
    return nullptr;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the message loop, once unsaved work is
    // saved or given up.
    if (!mayDropWork()) {
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}

void MainWindow::showTitle(std::string_view text) { setWindowTitle(qs(mainWindow_title(text))); }

void MainWindow::showName() { showTitle(doc_.fileName() + (doc_.isModified() ? "*" : "")); }

void MainWindow::closeNonMainWindows()
{
    if (aboutWindow_)
        aboutWindow_->hide();
    for (ScriptingWindow* w : scriptingWindows_)
        if (w)
            w->closeUnstored();
}

ScriptingWindow* MainWindow::scriptingWindow(int command) const
{
    const int i = command - cmdTeams;
    return i >= 0 && i < static_cast<int>(scriptingWindows_.size()) ? scriptingWindows_[static_cast<std::size_t>(i)]
                                                                     : nullptr;
}

void MainWindow::report(const FileResult& result)
{
    if (!result.ok())
        shell_.error(result.error);
    else if (!result.warnings.empty())
        shell_.error(result.warningText()); // what was kept as read is told once
}

void MainWindow::open()
{
    if (!mayDropWork())
        return;
    const auto path = shell_.askOpenPath(FileQuestion{doc_.pathName(), doc_.fileName()});
    if (!path)
        return;
    openFile(*path);
}

void MainWindow::openFile(const std::string& path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    const FileResult result = MPR_loadMapFrom(doc_, path, [this, &name](int percent) {
        showTitle(name + "(" + std::to_string(percent) + "%)");
    });
    if (!result.ok())
        showName(); // a read that failed midway showed its progress
    report(result);
}

void MainWindow::saveTo(const std::string& path)
{
    const FileResult result = MPR_saveDocument(doc_, path, [this](int percent) {
        showTitle("Packing (" + std::to_string(percent) + "%)");
    });
    showName();
    report(result);
}

void MainWindow::save()
{
    if (doc_.isUntitled()) {
        saveAs();
        return;
    }
    saveTo(doc_.pathName());
}

void MainWindow::saveAs()
{
    const auto path = shell_.askSavePath(FileQuestion{doc_.pathName(), doc_.fileName()});
    if (!path)
        return;
    saveTo(*path);
}

void MainWindow::doCommand(int command)
{
    // A fatal condition must not unwind through the message loop: it is
    // shown here and ends the program.
    try {
        // A command never lands inside a drag; a menu that sent it is closed.
        view_->endGesture();
        view_->commandArrived();
        runCommand(command);
    } catch (const FatalError& e) {
        shell_.crash(e.what());
    }
    view_->update();
}

void MainWindow::runCommand(int command)
{
    switch (command) {
    case cmdOpen:
        open();
        break;
    case cmdSave:
        save();
        break;
    case cmdSaveAs:
        saveAs();
        break;
    case cmdNew:
        newMap();
        break;
    case cmdExit:
        // As the close box: the question is asked once, in closeEvent (a
        // quit closes every window, which would ask again).
        close();
        break;
    case cmdAbout:
        if (aboutWindow_) {
            aboutWindow_->show();
            aboutWindow_->raise();
        }
        break;
    default:
        if (ScriptingWindow* w = scriptingWindow(command)) {
            w->open();
            break;
        }
        if (runViewCommand(command) || runEditCommand(command))
            break;
        if (bool* flag = toggles_.flag(command)) {
            *flag = !*flag;
            if (QAction* a = action(command))
                a->setChecked(*flag);
            view_->togglesChanged();
        }
        break;
    }
}

void MainWindow::setUpViewExtras()
{
    if (QAction* a = action(cmdToggleGround))
        a->setChecked(toggles_.showGround);
    if (QAction* a = action(cmdZoomIn))
        a->setShortcuts({QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+="))});
    if (QAction* a = action(cmdLightingOff))
        a->setChecked(true);
    minimap_ = new Minimap(doc_, *view_);
    minimapDock_ = new QDockWidget(QStringLiteral("Minimap"), this);
    minimapDock_->setObjectName(QStringLiteral("minimap"));
    minimapDock_->setWidget(minimap_);
    addDockWidget(Qt::RightDockWidgetArea, minimapDock_);
    minimapDock_->hide();
}

bool MainWindow::runViewCommand(int command)
{
    switch (command) {
    case cmdZoomIn:
        view_->zoomStep(1);
        return true;
    case cmdZoomOut:
        view_->zoomStep(-1);
        return true;
    case cmdActualSize:
        view_->zoomAt(100, view_->viewport()->rect().center());
        return true;
    case cmdLightingOff: case cmdLightingNormal: case cmdLightingStorm:
        // One of the three is checked.
        for (int c = cmdLightingOff; c <= cmdLightingStorm; ++c)
            if (QAction* a = action(c))
                a->setChecked(c == command);
        view_->setLighting(command - cmdLightingOff);
        return true;
    case cmdMinimap:
        minimapDock_->show();
        minimapDock_->raise();
        return true;
    default:
        return false;
    }
}

} // namespace quib
