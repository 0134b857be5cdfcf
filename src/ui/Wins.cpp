/*
 * Keeps the one window state of the program and carries out menu commands on it. Initialising
 * creates the map first, then the main window with its menus, then the about window; shutting down
 * goes the other way. Menu actions and the main window both lead to wins_doCommand, which loads,
 * saves, quits, shows the about window or flips a view flag, and then has the map view repainted.
 */
#include "ui/Wins.h"

#include "mapfile/MPR.h"
#include "platform/QtShell.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace quib {

namespace {
WinsState state;

// The position in the array is the command number less 400, so the order must match the commands:
// 402 gives index 2, showInfantry. A number outside 400 to 409 gives null, which callers use as
// the test for a toggle command.
bool* toggleFlag(int command)
{
    bool* flags[] = {&state.showBuildings, &state.showUnits,     &state.showInfantry, &state.showAircraft,
                     &state.showTerrain,   &state.showWaypoints, &state.showTubes,    &state.showCelltags,
                     &state.showOverlay,   &state.showTransparent};
    const int i = command - 400;
    return i >= 0 && i < 10 ? flags[i] : nullptr;
}

QWidget* makeAboutWindow(QWidget* owner)
{
    // Qt::Window makes it a window of its own although it has a parent, so it is still deleted
    // along with the owner.
    auto* about = new QWidget(owner, Qt::Window);
    about->setWindowTitle(QStringLiteral("About QUIB"));
    about->setFixedSize(544, 304);
    const char* lines[15] = {"", "Quib 0.45(beta)", "", "A map editor for scenario files", "", "", "", "",
                             "", "", "", "", "", "", ""};
    // Fifteen rows of 16 pixels end at 240, just where the button starts.
    for (int i = 0; i < 15; ++i) {
        auto* label = new QLabel(QString::fromLatin1(lines[i]), about);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(16, 16 * i, 512, 16);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), about);
    ok->setGeometry(144, 240, 256, 32);
    // OK hides the window instead of closing it for good, so command 600 can show it again.
    QObject::connect(ok, &QPushButton::clicked, about, &QWidget::hide);
    return about;
}
} // namespace

WinsState& wins() { return state; }

void wins_initialize(QtShell& shell, const std::vector<MenuDef>& menuBar, const TypeDatabase& types)
{
    state = WinsState{};
    state.settingUp = true;
    state.mainMap = map_create(types);
    auto* window = new MainWindow([](int command) { wins_doCommand(command); });
    window->setWindowTitle(QString::fromLatin1(kProgramTitle.data(), static_cast<qsizetype>(kProgramTitle.size())));
    // Closing must not delete the window, since state keeps a plain pointer to it until
    // wins_deinitialize.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setActions(menus_build(window->menuBar(), menuBar, [](int command) { wins_doCommand(command); }));
    // The actions must be set before this loop looks them up. toggleFlag is not null for these ten
    // numbers.
    for (int c = 400; c <= 409; ++c)
        if (QAction* a = window->action(c))
            a->setChecked(*toggleFlag(c));
    window->setWindowState(Qt::WindowMaximized);
    state.mainWindow = window;
    shell.setMainWindow(window);
    shell.onCloseNonMainWindows = [] { wins_closeNonMainWindows(); };
    state.aboutWindow = makeAboutWindow(window);
    state.settingUp = false;
}

void wins_deinitialize()
{
    delete state.mainWindow; // owns the about window and every other child
    // Cleared pointers make a later wins_closeNonMainWindows do nothing.
    state.mainWindow = nullptr;
    state.aboutWindow = nullptr;
    map_destroy(state.mainMap);
}

QWidget* wins_getMainWindowHandle() { return state.mainWindow; }

void wins_closeNonMainWindows()
{
    if (state.aboutWindow)
        state.aboutWindow->hide();
}

void wins_calcMainWindowScrollBars() {}

void wins_doCommand(int command)
{
    Map& map = *state.mainMap;
    switch (command) {
    case 101:
        MPR_loadMap(map);
        wins_calcMainWindowScrollBars();
        break;
    case 102:
        MPR_saveMap(map);
        break;
    case 103:
        MPR_saveMapAs(map);
        break;
    case 104:
        QCoreApplication::quit();
        break;
    case 600:
        if (state.aboutWindow) {
            state.aboutWindow->show();
            state.aboutWindow->raise();
        }
        break;
    default:
        // The flag is the truth and the check mark follows it, so both agree however the command
        // arrived.
        if (bool* flag = toggleFlag(command)) {
            *flag = !*flag;
            if (QAction* a = state.mainWindow->action(command))
                a->setChecked(*flag);
        }
        break;
    }
    // Reached after quit() too, which only asks the event loop to end.
    if (state.mainWindow)
        state.mainWindow->mapView()->update();
}

} // namespace quib
