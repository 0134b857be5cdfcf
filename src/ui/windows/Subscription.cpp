/*
 * Ties an observer's registration to an object's lifetime; the document must outlive it, because
 * the destructor removes the observer there.
 */
#include "ui/windows/Subscription.h"

#include "document/Document.h"

namespace quib {

Subscription::Subscription(const Document& doc, Handler handler)
    : doc_(doc), id_(doc.addObserver(std::move(handler)))
{
}

Subscription::~Subscription() { doc_.removeObserver(id_); }

bool subscription_concerns(const Change& change, DocPart part, int slot)
{
    if (change.part == DocPart::All)
        return true;
    // A negative slot on either side matches any: a change of slot -1 concerns slot 4, a change of
    // slot 3 does not.
    return change.part == part && (change.slot < 0 || slot < 0 || change.slot == slot);
}

} // namespace quib
