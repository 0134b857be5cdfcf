#include "ui/Autosave.h"

#include "document/Document.h"
#include "mapfile/Recovery.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

namespace quib {

namespace {

QString qpath(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

QString lockPath(const std::filesystem::path& folder, const std::string& run)
{
    return qpath(folder / (run + ".lock"));
}

// A run's name: the process and the moment it started, so that two runs
// never share one.
std::string newRunName()
{
    return "run-" + std::to_string(QCoreApplication::applicationPid()) + "-" +
           std::to_string(QDateTime::currentMSecsSinceEpoch());
}

} // namespace

Autosave::Autosave(const Document& doc, std::filesystem::path folder, QObject* parent)
    : QObject(parent), doc_(doc), folder_(std::move(folder)), run_(newRunName()), timer_(new QTimer(this))
{
    observer_ = doc_.addObserver([this](const Change& change) {
        if (change.part != DocPart::File)
            ++changes_;
    });
    timer_->setInterval(kIntervalMs);
    connect(timer_, &QTimer::timeout, this, [this] { saveNow(); });
    timer_->start();
}

Autosave::~Autosave() { doc_.removeObserver(observer_); }

bool Autosave::saveNow()
{
    if (!doc_.isModified()) {
        discard();
        return false;
    }
    if (haveFile_ && saved_ == changes_)
        return false;
    holdLock();
    const FileResult r = recovery_write(folder_, run_, doc_.map(), doc_.isUntitled() ? std::string() : doc_.pathName(),
                                        doc_.fileName(), QDateTime::currentSecsSinceEpoch());
    if (!r.ok()) {
        if (!toldFailure_) {
            toldFailure_ = true;
            Q_EMIT failed(QStringLiteral("Autosave failed: ") + QString::fromStdString(r.error));
        }
        return false;
    }
    haveFile_ = true;
    saved_ = changes_;
    return true;
}

void Autosave::discard()
{
    if (haveFile_)
        recovery_remove(folder_, run_);
    haveFile_ = false;
}

std::vector<RecoveryEntry> Autosave::leftBehind() const
{
    std::vector<RecoveryEntry> out;
    for (RecoveryEntry& e : recovery_list(folder_)) {
        if (e.run == run_)
            continue;
        // A run that still runs holds its lock; the lock of one that ended
        // is gone or stale.
        QLockFile other(lockPath(folder_, e.run));
        if (!other.tryLock(0))
            continue;
        other.unlock();
        out.push_back(std::move(e));
    }
    return out;
}

void Autosave::holdLock()
{
    // Nothing is put on the disk before the first autosave; from then on
    // the lock tells other runs that this one still runs.
    if (lock_ && lock_->isLocked())
        return;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    lock_ = std::make_unique<QLockFile>(lockPath(folder_, run_));
    lock_->tryLock(0); // a folder that cannot be written shows as the autosave fails
}

bool Autosave::adopt(const RecoveryEntry& entry)
{
    discard();
    holdLock();
    if (!recovery_adopt(folder_, entry.run, run_))
        return false;
    haveFile_ = true;
    saved_ = changes_;
    return true;
}

void Autosave::dropLeftBehind(const RecoveryEntry& entry) { recovery_remove(folder_, entry.run); }

} // namespace quib
