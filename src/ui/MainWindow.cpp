#include "ui/MainWindow.h"

#include "core/Fatal.h"
#include "core/Version.h"
#include "mapfile/MPR.h"
#include "platform/QtShell.h"
#include "ui/Autosave.h"
#include "ui/Commands.h"
#include "ui/MapView.h"
#include "ui/Minimap.h"
#include "ui/windows/HousesWindow.h"
#include "ui/windows/NewMapWindow.h"
#include "ui/windows/PropertyWindows.h"
#include "ui/windows/SettingsWindow.h"
#include "ui/windows/SettingsWindows.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <filesystem>

namespace quib {

namespace {

constexpr std::size_t kTitleLimit = 255;

QString qs(std::string_view s) { return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size())); }

QWidget* makeAboutWindow(QWidget* owner)
{
    // Fifteen centred lines and "OK", laid out so that nothing is clipped
    // at any font size; 544 x 304 is the smallest size.
    auto* about = new QWidget(owner, Qt::Tool);
    about->setWindowTitle(QStringLiteral("About QUIB"));
    const char* lines[15] = {"",
                             "Quib 0.45(beta)",
                             "",
                             "A map editor for the scenario files of an isometric real-time-strategy game",
                             "",
                             "Opens .mpr and .map files, shows them cell by cell,",
                             "and saves back every section it does not understand as it was read.",
                             "",
                             "Written in C++20 with Qt 6.",
                             "",
                             "Thanks to everyone who made maps and wrote down how they work.",
                             "",
                             "",
                             "",
                             ""};
    auto* layout = new QVBoxLayout(about);
    layout->setSpacing(0);
    for (const char* line : lines) {
        auto* label = new QLabel(QString::fromLatin1(line), about);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), about);
    ok->setMinimumSize(256, 32);
    layout->addSpacing(8);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    QObject::connect(ok, &QPushButton::clicked, about, &QWidget::hide);
    settingsWindow_fit(about, QSize(544, 304));
    return about;
}

} // namespace

bool* ViewToggles::flag(int command)
{
    bool* flags[] = {&showBuildings, &showUnits,     &showInfantry, &showAircraft, &showTerrain,
                     &showWaypoints, &showTubes,     &showCelltags, &showOverlay,  &showTransparent};
    if (command == cmdToggleGround)
        return &showGround;
    if (command == cmdTogglePreviewColours)
        return &previewColours;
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

MainWindow::MainWindow(QtShell& shell, const std::vector<MenuDef>& menus, edit::Editor editor,
                       const std::filesystem::path& root)
    : shell_(shell), editor_(editor), doc_(editor.document()), types_(doc_.types()),
      view_(new MapView(editor_, types_, toggles_, this, root))
{
    setCentralWidget(view_);
    connect(view_, &MapView::statusChanged, this, [this](const QString& text) { statusBar()->showMessage(text); });
    statusBar()->showMessage(view_->statusText());
    // The zoom, at the right of the status bar.
    zoomLabel_ = new QLabel(this);
    statusBar()->addPermanentWidget(zoomLabel_);
    const auto showZoom = [this] { zoomLabel_->setText(QStringLiteral("%1 %").arg(view_->zoomPercent())); };
    connect(view_, &MapView::viewMoved, this, showZoom);
    showZoom();
    setWindowTitle(qs(kProgramTitle));
    setAttribute(Qt::WA_DeleteOnClose, false);
    actions_ = menus_build(menuBar(), menus, [this](int command) { doCommand(command); });
    for (int c = cmdToggleFirst; c <= cmdToggleLast; ++c)
        if (QAction* a = action(c))
            a->setChecked(*toggles_.flag(c));
    setUpViewExtras();
    setWindowState(Qt::WindowMaximized);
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
    setUpEditing(root);
    windows_ = std::make_unique<SettingsWindows>(
        editor_, types_, [this](const QString& text) { statusBar()->showMessage(text); }, this);
    windows_->setMadeHook([this](SettingsWindow& w) { windowMade(w); });
    showName();
}

MainWindow::~MainWindow()
{
    // A drag still open ends here, while the document lives; the palettes
    // go before the selection they share.
    view_->endGesture();
    delete palettes_;
    palettes_ = nullptr;
    doc_.removeObserver(observer_);
    doc_.removeObserver(checkObserver_);
    windows_.reset();
}

QString MainWindow::zoomShown() const { return zoomLabel_->text(); }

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
    autosave_->discard(); // a clean exit leaves no recovery file
    QCoreApplication::quit();
}

void MainWindow::windowMade(SettingsWindow& window)
{
    if (auto* create = qobject_cast<NewMapWindow*>(&window)) {
        connect(create, &NewMapWindow::createRequested, this, [this](const edit::NewMapSize& size) { newMap(size); });
    } else if (auto* houses = qobject_cast<HousesWindow*>(&window)) {
        // The house the houses window shows owns what is made on the map.
        connect(houses, &HousesWindow::houseShown, this, [this](int slot) { houseDisplayed_ = slot; });
    } else if (auto* w = qobject_cast<PropertyWindow*>(&window)) {
        // The object a property window shows is marked on the map while it
        // is open.
        connect(w, &SettingsWindow::openChanged, this, [this, w](bool open) {
            if (open)
                view_->setMarked(Pick{recordKind_toObject(w->kind()), w->slot()});
            else if (view_->marked().kind == recordKind_toObject(w->kind()))
                view_->setMarked(Pick{});
        });
    }
}

void MainWindow::showTitle(std::string_view text) { setWindowTitle(qs(mainWindow_title(text))); }

void MainWindow::showName() { showTitle(doc_.fileName() + (doc_.isModified() ? "*" : "")); }

void MainWindow::closeNonMainWindows()
{
    if (aboutWindow_)
        aboutWindow_->hide();
    if (windows_)
        windows_->dismissAll();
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
    // Unsaved work is written once more before another file comes in.
    autosave_->saveNow();
    const FileResult result = editor_.load(path, [this, &name](int percent) {
        showTitle(name + "(" + std::to_string(percent) + "%)");
    });
    if (result.ok()) {
        view_->scrollHome(); // not where the last map was scrolled to
        autosave_->discard();
    } else {
        showName(); // a read that failed midway showed its progress
    }
    report(result);
}

void MainWindow::saveTo(const std::string& path)
{
    const FileResult result = editor_.save(path, [this](int percent) {
        showTitle("Packing (" + std::to_string(percent) + "%)");
    });
    showName();
    report(result);
    if (result.ok()) {
        autosave_->discard();
        checkAfterSave();
    }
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
    // A device or a pipe would take the map and give nothing back to open.
    if (const std::string refusal = MPR_saveAsRefusal(*path); !refusal.empty()) {
        shell_.error(refusal);
        return;
    }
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
    case cmdExit:
        // As the close box: the question is asked once, in closeEvent (a
        // quit closes every window, which would ask again).
        close();
        break;
    case cmdAbout:
        if (!aboutWindow_) // made when first asked for
            aboutWindow_ = makeAboutWindow(this);
        settingsWindow_fit(aboutWindow_, QSize(544, 304));
        aboutWindow_->show();
        aboutWindow_->raise();
        break;
    default:
        if (SettingsWindow* window = windows_->forCommand(command)) {
            window->open();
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
    for (int c : {int(cmdToggleGround), int(cmdTogglePreviewColours)})
        if (QAction* a = action(c))
            a->setChecked(*toggles_.flag(c));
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
