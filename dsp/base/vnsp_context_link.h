#pragma once

#include "dsp/base/vnsp_context.h"

// A stand-alone module's way to the context of its instance. Until the module's Init links it to
// the instance's context it reaches a context of its own, at the default rate, so a record's
// setters and process may run before its Init. A copy of a record that still uses its own context
// uses the copy's own one.
class vnsp_context_link
{
public:
    vnsp_context_link() = default;
    vnsp_context_link (const vnsp_context_link& other) : own (other.own), linked (other.linksOwn() ? &own : other.linked) {}

    vnsp_context_link& operator= (const vnsp_context_link& other)
    {
        own = other.own;
        linked = other.linksOwn() ? &own : other.linked;
        return *this;
    }

    void linkTo (vnsp_context& context) { linked = &context; }
    vnsp_context* operator->() const { return linked; }

private:
    bool linksOwn() const { return linked == &own; }

    vnsp_context own;
    vnsp_context* linked = &own;
};
