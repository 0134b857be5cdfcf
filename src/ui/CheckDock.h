#pragma once
// The map check beside the map: a dock window listing the findings that
// `quib-tool check` prints (the same code makes them), one row per finding
// with its section, key and message. A double click on a row chooses it.
#include "document/check/MapCheck.h"

#include <QDockWidget>
#include <vector>

class QTreeWidget;

namespace quib {

// "1 problem", "3 problems", "no problems".
QString checkDock_problemsText(std::size_t count);

class CheckDock : public QDockWidget {
    Q_OBJECT
public:
    explicit CheckDock(QWidget* parent = nullptr);

    // Shows these findings instead of the ones before.
    void showFindings(std::vector<Finding> findings);
    const std::vector<Finding>& findings() const { return findings_; }
    QTreeWidget* list() const { return list_; }

Q_SIGNALS:
    void findingChosen(const quib::Finding& finding);

private:
    QTreeWidget* list_;
    std::vector<Finding> findings_;
};

} // namespace quib
