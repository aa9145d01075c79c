/*
 * Gives a component its timed calls, sequences and operations called by name. The scene, reached
 * through the owning entity, keeps the schedule of invokes, while the enabled flag and the
 * sequences stay in the component. An operation is looked up in the component's type.
 */
#include "platform/core/component.h"

#include <algorithm>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace rr {

Component::~Component() = default;

Scene& Component::scene() const {
    return entity().scene();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already changed here, so the scene sees the new state.
    if (entity_) entity_->scene().updateEnabledState(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !removing_ && entity_ && entity_->activeInHierarchy();
}

void Component::invoke(std::string_view op, float delay) {
    scene().schedule(*this, op, delay, 0, false);
}

void Component::invokeRepeating(std::string_view op, float delay, float interval) {
    scene().schedule(*this, op, delay, interval, true);
}

void Component::cancelInvoke(std::string_view op) {
    scene().cancel(*this, op);
}
void Component::cancelAllInvokes() {
    scene().cancelAll(*this);
}
bool Component::isInvoking(std::string_view op) const {
    return scene().isScheduled(*this, op);
}

void Component::startSequence(TimedSequence sequence) {
    if (sequence.done()) return;
    sequences_.push_back(std::move(sequence));
    // A component already marked as sequenced is not listed again. On a template, or without an
    // entity, the sequence is only stored.
    if (!sequenced_ && entity_ && !entity_->isTemplate()) scene().listSequenced(*this);
}

void Component::stopAllSequences() {
    sequences_.clear();
    ++sequenceStops_; // the one running now, moved out of the list, ends once it has suspended
}

bool Component::callOperation(std::string_view op, std::string_view argument) {
    const OpInfo* info = type().findOp(op);
    if (!info) {
        logLine(type().name + " has no operation " + std::string(op));
        return false;
    }
    info->call(*this, argument);
    return true;
}

} // namespace rr
