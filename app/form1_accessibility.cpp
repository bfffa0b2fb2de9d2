// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader says for each control. Buttons and radio buttons speak
// their captions, as Qt gives them; the memos have none, so they are named from
// the captions around them: the processor above and the column label. What
// happens as the lesson runs is announced (phrase_gathering.h).
#include "form1.h"

#include "announcer.h"
#include "phrase_gathering.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Qt gives a plain frame the role of a window's frame, and screen readers then
// pass over focus moving inside it; the operation panel is a group.
QAccessibleInterface* PanelInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("QFrame") && object->parent() == Form1 &&
        object->objectName() == QLatin1String("Panel1")) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
    }
    return nullptr;
}

} // namespace

// Before any control exists, so that none gets Qt's own interface first. Qt
// keeps each factory once, however many windows are built.
void TForm1::InstallAccessibleInterfaces() {
    QAccessible::installFactory(PanelInterface);
    InstallAnnouncerInterfaces();
}

void TForm1::SetAccessibleNames() {
    // The window's description and the state memos' names follow the
    // protocol (form1_protocol.cpp).
    for (std::uint8_t i = 0; i < ProcessorCount; ++i) {
        const ProcessorControl& row = ProcessorControls[i];
        const QString processor = (this->*row.Button.Member)->text();
        const QString number = QString::number(i + 1);
        QPlainTextEdit* blockMemo = this->*row.BlockMemo.Member;
        blockMemo->setAccessibleName(processor + QStringLiteral(", ") +
                                     (this->*row.BlockLabel.Member)->text());
        blockMemo->setAccessibleDescription(
            QStringLiteral("Номера блоков в строках кэша процессора%1").arg(number));
    }
    History->setAccessibleName(QStringLiteral("История"));
    History->setAccessibleDescription(
        QStringLiteral("Что сделал протокол: по предложению на каждое изменение кэшей"));

    // The name stays the block's number while the caption shows a transfer or a
    // refusal: those are announced, and a focused button renamed at every
    // transfer would be read out a second time.
    const auto blocks = BlockButtons();
    for (std::uint8_t i = 0; i < BlockCount; ++i) {
        blocks[i]->setAccessibleName(QString::number(i + 1));
        blocks[i]->setAccessibleDescription(
            QStringLiteral("Блок оперативной памяти %1").arg(i + 1));
    }
    Button13->setAccessibleDescription(
        QStringLiteral("Удаляет все блоки из кэша выбранного процессора"));
    Panel1->setAccessibleName(QStringLiteral("Операция"));
    MakeAnnouncer(this);
}
