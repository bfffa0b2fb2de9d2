// What Tab and Shift+Tab do: one order of the controls, in which each radio
// group is one stop, entered at its checked button. Memos pass Tab on. Within a
// group the arrow keys move the selection, as Qt's radio buttons do.
#include "form1.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The stop a control belongs to: a radio group's is its first button.
QWidget* StopOf(QWidget* widget) {
    const auto* button = qobject_cast<QAbstractButton*>(widget);
    if (button != nullptr && button->group() != nullptr) {
        return button->group()->buttons().constFirst();
    }
    return widget;
}

} // namespace

QList<QWidget*> TForm1::TabOrder() const {
    QList<QWidget*> order;
    for (QRadioButton* button : ProcessorButtons()) {
        order << button;
    }
    for (std::uint8_t i = 0; i < ProcessorCount; ++i) {
        order << StateMemos()[i] << BlockMemos()[i];
    }
    order << History << Button13;
    for (QPushButton* button : BlockButtons()) {
        order << button;
    }
    order << rd << wr << cl;
    return order;
}

// Qt's own chain follows the order too, for accessibility tools.
void TForm1::SetTabOrder() {
    QWidget* previous = nullptr;
    for (QWidget* control : TabOrder()) {
        if (previous != nullptr) {
            setTabOrder(previous, control);
        }
        previous = control;
    }
}

bool TForm1::focusNextPrevChild(bool next) {
    QList<QWidget*> stops;
    for (QWidget* control : TabOrder()) {
        if (StopOf(control) == control) {
            stops << control;
        }
    }
    const auto count = stops.size();
    const auto at = stops.indexOf(StopOf(focusWidget()));
    const auto target = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    QWidget* stop = stops[target];
    if (const auto* button = qobject_cast<QAbstractButton*>(stop);
        button != nullptr && button->group() != nullptr && button->group()->checkedButton()) {
        stop = button->group()->checkedButton();
    }
    stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
