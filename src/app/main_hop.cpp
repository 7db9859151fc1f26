/*
 * Checks the owner's liveness token on the main queue before each handed-over task runs.
 */
#include "app/main_hop.h"

#include "platform/dispatch.h"

std::function<void(MainHop::Task)> MainHop::hop() const {
    // Only a weak reference is captured, so queued tasks do not keep the owner's token alive.
    const std::weak_ptr<int> alive = m_alive;
    return [alive](Task task) {
        Dispatch::mainAsync([alive, task = std::move(task)] {
            if (alive.lock())
                task();
        });
    };
}
