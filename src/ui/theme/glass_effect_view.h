#pragma once

#include "platform/ui/view.h"

// Translucent painted backgrounds (no compositor blur on X11): the whole window's
// shell, always dark, and the floating cleanup bar, which follows its parent.
class GlassEffectView : public View {
    Q_OBJECT

public:
    enum class Kind { windowShell, floating };

    explicit GlassEffectView(Kind kind, QWidget* parent = nullptr);
    Kind kind() const { return m_kind; }

    static DynamicColor fill(Kind kind);

private:
    Kind m_kind;
};
