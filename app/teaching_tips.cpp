// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Tooltips that explain the protocol as a teacher would, over each control a
// student acts on. They are shown from here rather than set as the controls'
// toolTip: Qt hands a toolTip to screen readers as the control's description,
// and what a screen reader says is kept as it is.
#include "window_behaviours.h"

#include "form1.h"

#include "protocol.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolTip>

namespace {

// An event filter shared by all the controls it was added to. Each control carries its own text in
// the dynamic property "teachingTip", read only when a tooltip is due, so the words can be
// replaced later without touching the filters.
class TeachingTips : public QObject {
  public:
    using QObject::QObject;

    void Add(QWidget* control, const QString& tip) {
        control->setProperty("teachingTip", tip);
        control->installEventFilter(this);
        // A memo's tooltip event comes to its viewport, which fills it.
        if (auto* memo = qobject_cast<QAbstractScrollArea*>(control)) {
            // The viewport gets the filter but not the property; eventFilter relies on that to
            // tell it from the memo.
            memo->viewport()->installEventFilter(this);
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every other event goes on to the control untouched, since false lets Qt deliver it as
        // usual.
        if (event->type() != QEvent::ToolTip) {
            return false;
        }
        // The cast holds because Add installs this filter on widgets alone: a control or a memo's
        // viewport.
        auto* control = static_cast<QWidget*>(watched);
        if (!control->property("teachingTip").isValid()) {
            // A viewport has no tip of its own; its parent is the memo that holds one. One step up
            // is enough, as Add reaches no deeper than the viewport.
            control = control->parentWidget();
        }
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), control->property("teachingTip").toString(),
                           static_cast<QWidget*>(watched));
        // The event ends here, so the control's own tooltip handling does not run after the tip is
        // shown.
        return true;
    }
};

// What the tips say that differs from one protocol to another: its table's
// words (protocol_table.h).
struct ProtocolWords {
    // A fragment with no full stop, since the state memo's sentence puts it after a colon and
    // closes it; Clear, Read, Write and Evict are whole tips, shown as they stand.
    QString States; // what each letter means
    QString Clear;
    QString Read;
    QString Write;
    QString Evict;
    // Begins with a comma because it is joined straight onto the end of a phrase in the block
    // button's tip; empty, it leaves that sentence whole.
    QString Sent; // the caption of a transfer from cache to cache, where there is one
};

ProtocolWords TipsOf(std::uint8_t protocol) {
    const ProtocolTips& tips = TableOf(protocol).Tips;
    const auto text = [](std::string_view words) {
        return QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
    };
    return {text(tips.States), text(tips.Clear), text(tips.Read),
            text(tips.Write),  text(tips.Evict), text(tips.Sent)};
}

// Gives each control its tip, as the protocol in use words it.
template <typename Take> void EachTip(TForm1& form, Take take) {
    const QString protocol = QString::fromUtf8(ProtocolName(CurrentProtocol));
    const ProtocolWords words = TipsOf(CurrentProtocol);
    const auto processors = form.ProcessorButtons();
    const auto states = form.StateMemos();
    const auto blocks = form.BlockMemos();
    for (int i = 0; i < ProcessorCount; ++i) {
        const QString n = QString::number(i + 1);
        take(processors[i],
             QStringLiteral("Выбирает процессор%1: следующие чтение, запись или удаление блока "
                            "выполнит его кэш. Выбрать его можно и щелчком по его столбцу %2.")
                 .arg(n, protocol));
        take(states[i],
             QStringLiteral("Состояния строк кэша процессора%1: %2. Устаревшая строка остаётся "
                            "на месте, поэтому блок может значиться дважды, например «M 8» над "
                            "«I 8»; щелчок здесь выбирает процессор%1.")
                 .arg(n, words.States));
        take(blocks[i],
             QStringLiteral("Номера блоков в строках кэша процессора%1, строка к строке со "
                            "столбцом %2 слева. При удалении блока строки под ним поднимаются.")
                 .arg(n, protocol));
    }
    const auto buttons = form.BlockButtons();
    for (int i = 0; i < BlockCount; ++i) {
        take(buttons[i],
             QStringLiteral("Блок %1 оперативной памяти: щелчок выполняет над ним выбранную "
                            "операцию в кэше выбранного процессора. Во время передачи на кнопке "
                            "видно её: «запись из кэш2» — кэш процессора2 пишет блок в память, "
                            "«чтение в кэш1» — блок идёт в кэш процессора1%2; «блок %1» значит, "
                            "что щелчок пришёл во время показа передачи и не выполнен.")
                 .arg(QString::number(i + 1), words.Sent));
    }
    take(form.Button13, words.Clear);
    take(form.rd, words.Read);
    take(form.wr, words.Write);
    take(form.cl, words.Evict);
}

} // namespace

// Meant to run once for a window, since each call makes another filter object. The form is its
// parent and deletes it, so nothing here has to keep the pointer.
void AddTeachingTips(TForm1& form) {
    auto* tips = new TeachingTips(&form);
    EachTip(form, [tips](QWidget* control, const QString& tip) { tips->Add(control, tip); });
}

// Replaces only the stored texts; the filters from AddTeachingTips stay and pick up the new words
// at the next tooltip event. CurrentProtocol must already hold the new protocol when this is
// called, or the old wording is stored again.
void WordTeachingTips(TForm1& form) {
    EachTip(form,
            [](QWidget* control, const QString& tip) { control->setProperty("teachingTip", tip); });
}
