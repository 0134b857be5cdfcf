#include "document/edit/FieldEdit.h"

#include "document/edit/EditorAccess.h"

#include "document/Map.h"
#include "document/edit/Edits.h"

#include <cmath>

namespace quib::edit {

namespace {

// Merge keys of field edits: above every field number other edits use, one
// per kind, field and sub position.
constexpr int kFieldKeyBase = 1 << 30;
constexpr int kSubPositions = 1 << 10;
constexpr int kFieldsPerKind = 1 << 10;

int fieldKey(RecordKind kind, int field, int sub)
{
    return kFieldKeyBase + (static_cast<int>(kind) * kFieldsPerKind + field) * kSubPositions + sub;
}

// Equal values, a NaN equal to a NaN (so that storing a window that shows
// one again makes no step).
bool sameValue(const FieldValue& a, const FieldValue& b)
{
    const auto* x = std::get_if<double>(&a);
    const auto* y = std::get_if<double>(&b);
    if (x && y && std::isnan(*x) && std::isnan(*y))
        return true;
    return a == b;
}

} // namespace

bool setField(Editor editor, RecordKind kind, int slot, int field, const FieldValue& value, int sub)
{
    Document& doc = documentOf(editor);
    const FieldInfo* info = fields_info(kind, field);
    if (!info)
        return false;
    if (info->subCount == 0)
        sub = 0; // not used: every sub names the same field
    if (sub < 0 || sub >= kSubPositions || !fields_accepts(doc.map(), kind, slot, field, value, sub))
        return false;
    if (sameValue(fields_get(doc.map(), kind, slot, field, sub), value))
        return false;
    const Change target = fields_target(kind, slot, field);
    const MergeKey key{target.part, slot, fieldKey(kind, field, sub)};
    if (doc.undoStack().wouldMerge(key)) {
        // The edits of this field so far are one step. Setting the value
        // it held before that step takes the step back instead, so that the
        // record is exactly as it was (its kept text too) and no step or
        // "modified" is left.
        doc.undo();
        if (sameValue(fields_get(doc.map(), kind, slot, field, sub), value)) {
            doc.dropRedo();
            return true;
        }
        doc.redo();
    }
    apply(doc, std::string("Change ") + info->name, {target},
          [&](Map& m) { fields_set(m, kind, slot, field, value, sub); }, key);
    return true;
}

bool storeWindow(Editor editor, std::string text, const std::function<void()>& stores)
{
    Document& doc = documentOf(editor);
    const int before = doc.undoStack().index();
    const int countBefore = doc.undoStack().count();
    Transaction store(doc, std::move(text));
    stores();
    store.commit();
    return doc.undoStack().index() != before || doc.undoStack().count() != countBefore;
}

} // namespace quib::edit
