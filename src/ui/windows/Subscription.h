#pragma once
// A window's hold on the change notices of a document: the handler hears
// every notice while the subscription lives, and its destructor ends it, so
// that a window that goes hears nothing more.
#include "document/Change.h"

#include <functional>

namespace quib {

class Document;

class Subscription {
public:
    using Handler = std::function<void(const Change&)>;
    Subscription(const Document& doc, Handler handler);
    ~Subscription();
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

private:
    const Document& doc_;
    int id_;
};

// True when a notice concerns the record (part, slot): the same part and
// either side naming the whole part, or the same slot.
bool subscription_concerns(const Change& change, DocPart part, int slot);

} // namespace quib
