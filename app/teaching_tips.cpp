// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Tooltips that explain the protocol as a teacher would, over each control a
// student acts on. They are shown from here rather than set as the controls'
// toolTip: Qt hands a toolTip to screen readers as the control's description,
// and what a screen reader says is kept as it is.
#include "window_behaviours.h"

#include "form1.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolTip>

namespace {

class TeachingTips : public QObject {
  public:
    using QObject::QObject;

    void Add(QWidget* control, const QString& tip) {
        control->setProperty("teachingTip", tip);
        control->installEventFilter(this);
        // A memo's tooltip event comes to its viewport, which fills it.
        if (auto* memo = qobject_cast<QAbstractScrollArea*>(control)) {
            memo->viewport()->installEventFilter(this);
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) {
            return false;
        }
        auto* control = static_cast<QWidget*>(watched);
        if (!control->property("teachingTip").isValid()) {
            control = control->parentWidget();
        }
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), control->property("teachingTip").toString(),
                           static_cast<QWidget*>(watched));
        return true;
    }
};

} // namespace

void AddTeachingTips(TForm1& form) {
    auto* tips = new TeachingTips(&form);
    const auto processors = form.ProcessorButtons();
    const auto states = form.StateMemos();
    const auto blocks = form.BlockMemos();
    for (int i = 0; i < ProcessorCount; ++i) {
        const QString n = QString::number(i + 1);
        tips->Add(processors[i],
                  QStringLiteral("Выбирает процессор%1: следующие чтение, запись или удаление "
                                 "блока выполнит его кэш. Выбрать его можно и щелчком по его "
                                 "столбцу MESI.")
                      .arg(n));
        tips->Add(states[i],
                  QStringLiteral("Состояния строк кэша процессора%1: M — блок изменён и есть "
                                 "только здесь, E — единственная копия, равная памяти, S — "
                                 "копии есть и в других кэшах, I — копия устарела. Устаревшая "
                                 "строка остаётся на месте, поэтому блок может значиться дважды, "
                                 "например «M 8» над «I 8»; щелчок здесь выбирает процессор%1.")
                      .arg(n));
        tips->Add(blocks[i],
                  QStringLiteral("Номера блоков в строках кэша процессора%1, строка к строке со "
                                 "столбцом MESI слева. При удалении блока строки под ним "
                                 "поднимаются.")
                      .arg(n));
    }
    const auto buttons = form.BlockButtons();
    for (int i = 0; i < BlockCount; ++i) {
        tips->Add(buttons[i],
                  QStringLiteral("Блок %1 оперативной памяти: щелчок выполняет над ним выбранную "
                                 "операцию в кэше выбранного процессора. Во время передачи на "
                                 "кнопке видно её: «запись из кэш2» — кэш процессора2 пишет блок "
                                 "в память, «чтение в кэш1» — блок идёт в кэш процессора1; "
                                 "«блок %1» значит, что щелчок пришёл во время показа передачи "
                                 "и не выполнен.")
                      .arg(i + 1));
    }
    tips->Add(form.Button13, QStringLiteral("Удаляет из кэша выбранного процессора все блоки по "
                                            "одному, сверху вниз; изменённые (M) при этом "
                                            "записываются в память."));
    tips->Add(form.rd, QStringLiteral("Чтение: блок попадает в кэш выбранного процессора как E, "
                                      "если других копий нет, иначе как S вместе с ними; "
                                      "изменённая копия (M) другого кэша сначала записывается "
                                      "в память."));
    tips->Add(form.wr, QStringLiteral("Запись: блок в кэше выбранного процессора становится M, "
                                      "а его копии в других кэшах — I; изменённая копия (M) "
                                      "другого кэша сначала записывается в память."));
    tips->Add(form.cl, QStringLiteral("Удаление: щелчок по блоку убирает его из кэша выбранного "
                                      "процессора, изменённый (M) — с записью в память. Если "
                                      "после этого у блока остаётся одна копия S, она "
                                      "становится E."));
}
