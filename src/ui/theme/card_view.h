#pragma once

#include "platform/ui/view.h"

// The rounded card behind the content blocks of the screens.
class CardView : public View {
    Q_OBJECT

public:
    enum class Kind { contentAlt };

    explicit CardView(QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);

protected:
    void effectiveAppearanceChanged() override;

private:
    void applyChrome();

    Kind m_kind = Kind::contentAlt;
};
