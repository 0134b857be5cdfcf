#pragma once
// The one edit of a field of any record: what the settings and property
// windows store goes through here, one field at a time, and a window's
// store of all its fields becomes one step.
#include "document/Document.h"
#include "document/edit/Editor.h"
#include "document/Fields.h"

#include <functional>
#include <string>

namespace quib::edit {

// Stores `value` in the field as one undoable step (or into the open
// transaction). Consecutive sets of the same field of the same record (and
// sub position) fold into one step; one that sets the value the field held
// before that step takes the step back (the record is exactly as it was,
// kept text and all, and no step is left). Answers false, and makes no step, when
// the field already holds the value or fields_set refuses it (a record not
// in use, a value of the wrong type or outside the field's range).
bool setField(Editor editor, RecordKind kind, int slot, int field, const FieldValue& value, int sub = 0);

// Runs `stores` (setField calls, usually) as one step named `text`; a store
// that changes nothing makes no step. Answers whether a step was made (false
// inside an open transaction, which takes the changes instead).
bool storeWindow(Editor editor, std::string text, const std::function<void()>& stores);

} // namespace quib::edit
