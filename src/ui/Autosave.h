#pragma once
// Autosave: while the document has unsaved changes, writes it to its
// recovery file (mapfile/Recovery.h) every two minutes of the event loop,
// and when told to (before another file is opened). An autosave is skipped
// when nothing changed since the last one. A save, a new or opened
// document and a clean exit remove the file; a crash leaves it.
//
// Each run of the editor holds a lock file in the recovery folder while it
// runs; files whose run holds no lock any more were left by a run that
// ended abnormally, and the next start offers them.
#include <QLockFile>
#include <QObject>
#include <QString>

#include <filesystem>
#include <memory>
#include <string>

class QTimer;

namespace quib {

class Document;
struct RecoveryEntry;

class Autosave : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 2 * 60 * 1000;

    // Autosaves `doc` (which must outlive this) into `folder`.
    Autosave(const Document& doc, std::filesystem::path folder, QObject* parent = nullptr);
    ~Autosave() override;

    const std::filesystem::path& folder() const { return folder_; }
    const std::string& run() const { return run_; }
    // Writes the recovery file now when the document has changes that the
    // last autosave does not hold; true when it wrote one. A document
    // without unsaved changes has no recovery file.
    bool saveNow();
    // Removes the recovery file (the document's changes are saved or gone).
    void discard();

    // The files left by runs that have ended, oldest first.
    std::vector<RecoveryEntry> leftBehind() const;
    // Takes over a file left behind: it becomes this run's recovery file
    // (a recovered document goes on being protected). False when it could
    // not be taken.
    bool adopt(const RecoveryEntry& entry);
    // Removes a file left behind.
    void dropLeftBehind(const RecoveryEntry& entry);

Q_SIGNALS:
    // An autosave failed; sent once a run (editing goes on).
    void failed(const QString& message);

private:
    void holdLock();

    const Document& doc_;
    std::filesystem::path folder_;
    std::string run_;
    std::unique_ptr<QLockFile> lock_;
    QTimer* timer_;
    int observer_ = 0;
    // Changes seen and the count the recovery file holds.
    unsigned long long changes_ = 0;
    unsigned long long saved_ = 0;
    bool haveFile_ = false;
    bool toldFailure_ = false;
};

} // namespace quib
