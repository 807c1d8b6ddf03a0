#include "verification/scan_policy_2012.h"

#include "verification/scan_session.h"

namespace vesk::verification {

bool NonB2bPolicy2012::inSequence(int n, int last, bool) const
{
    return n == last + 1;
}

bool NonB2bPolicy2012::inSequenceAfterReload(int n, int last, bool boxOpen) const
{
    // The journal brought back boxes the window was closed on: the one left
    // open resumes, also one behind a box scanned out of turn.
    return n == last + 1 || boxOpen;
}

Misfits NonB2bPolicy2012::misfits(const QString& key, const ScanRows& rows, const ScanFields& fields)
{
    // No inner box is looked up: a quantity is limited by its outer box alone.
    return boxesOverTheirPackingAdvice(key, rows, fields);
}

bool NonB2bPolicy2012::isDuplicate(const ScanSession& session, const QString& boxId) const
{
    return ScanPolicy::isDuplicate(session, boxId);
}

bool NonB2bPolicy2012::isValidBox(const ScanSession&, const QString&)
{
    return true;
}

bool NonB2bPolicy2012::quantityTooLarge(const ScanSession& session, qint64 qty)
{
    return qty > session.balBoxQty.value_or(0);
}

} // namespace vesk::verification
