/*
 * Asks for the size of a new map in six text fields and passes it on as a signal; it makes no map
 * itself. load fills the fields from the current map, and createPressed sends their texts through
 * newMapWindow_parse, which gives either a size or a reason for the status line. kLabels, fields_,
 * the values in load and the members of NewMapSize go by the same order of six, so a change to one
 * must be made in all.
 */
#include "ui/windows/NewMapWindow.h"

#include "document/Document.h"
#include "document/Map.h"
#include "document/MapPack.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quib {

namespace {

const char* const kLabels[6] = {"Width:", "Height:", "Leftmost tile shown:", "Topmost tile shown:",
                                "Rightmost tile shown:", "Bottommost tile shown:"};

} // namespace

std::optional<edit::NewMapSize> newMapWindow_parse(const std::array<QString, 6>& texts, QString* why)
{
    std::array<int, 6> n{};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        bool ok = false;
        // Spaces around the number are allowed; an empty text, "12.5" or a number too large for an
        // int leaves ok false. The first such field ends the reading, so only one reason is given.
        n[i] = texts[i].trimmed().toInt(&ok);
        if (!ok) {
            // A caller that needs no reason may pass null.
            if (why)
                *why = QStringLiteral("%1 \"%2\" is not a whole number").arg(QString::fromLatin1(kLabels[i]), texts[i]);
            return std::nullopt;
        }
    }
    const edit::NewMapSize size{n[0], n[1], n[2], n[3], n[4], n[5]};
    if (const std::string problem = edit::newMapSizeProblem(size); !problem.empty()) {
        if (why)
            *why = QString::fromStdString(problem);
        return std::nullopt;
    }
    return size;
}

NewMapWindow::NewMapWindow(WindowServices& services, QWidget* owner)
    : SettingsWindow(services, QStringLiteral("New map"), QSize(288, 320), owner)
{
    auto* layout = new QVBoxLayout(this);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        auto* label = new QLabel(QString::fromLatin1(kLabels[i]), this);
        label->setTextFormat(Qt::PlainText);
        fields_[i] = new QLineEdit(this);
        label->setBuddy(fields_[i]);
        layout->addWidget(label);
        layout->addWidget(fields_[i]);
    }
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    create_ = new QPushButton(QStringLiteral("Create new map"), this);
    create_->setDefault(true);
    for (QPushButton* b : {cancel_, create_}) {
        b->setMinimumHeight(32);
        layout->addWidget(b);
    }
    layout->addStretch(1);
    connect(cancel_, &QPushButton::clicked, this, [this] { dismiss(); });
    connect(create_, &QPushButton::clicked, this, [this] { createPressed(); });
}

void NewMapWindow::load()
{
    const MapPack& p = map_getMapPack(services_.doc().map());
    const int left = mapPack_getLocalSizeX(p), top = mapPack_getLocalSizeY(p);
    // The map holds the shown area as a corner and a size, while the fields ask for edges: left 2
    // with a local width of 46 gives 48 as the rightmost value.
    const int values[6] = {mapPack_getSizeWidth(p), mapPack_getSizeHeight(p), left, top,
                           left + mapPack_getLocalSizeWidth(p), top + mapPack_getLocalSizeHeight(p)};
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->setText(QString::number(values[i]));
}

void NewMapWindow::createPressed()
{
    std::array<QString, 6> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = fields_[i]->text();
    QString why;
    const auto size = newMapWindow_parse(texts, &why);
    if (!size) {
        // The window stays open with the texts, so that they can be mended.
        if (services_.status)
            services_.status(QStringLiteral("No new map: ") + why);
        return;
    }
    // The window does not hide itself here; what follows is up to the receiver of the signal.
    Q_EMIT createRequested(*size);
}

} // namespace quib
