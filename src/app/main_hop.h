#pragma once

#include <functional>
#include <memory>

// Hands work from background threads back to the main queue on behalf of one
// main-thread object: each task runs there, in order, unless the object is
// gone by then. Made on the main thread as a member of that object; the
// function hop() returns may be called from any thread.
class MainHop {
public:
    using Task = std::function<void()>;

    std::function<void(Task)> hop() const;

    // hop() for steps that act on `owner`, the object this one is a member of.
    template <typename Owner>
    std::function<void(std::function<void(Owner&)>)> hopTo(Owner& owner) const {
        return [self = &owner, hop = hop()](std::function<void(Owner&)> step) {
            hop([self, step = std::move(step)] { step(*self); });
        };
    }

private:
    // Lives as long as the owner; queued tasks check it before they run.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
