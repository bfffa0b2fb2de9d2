// What a screen reader says for each control. Buttons and radio buttons speak
// their captions, as Qt gives them; the memos have none, so they are named from
// the captions around them: the processor above and the column label.
#include "form1.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

void TForm1::SetAccessibleNames() {
    setAccessibleDescription(QStringLiteral("Симулятор протокола когерентности кэшей MESI"));

    for (std::uint8_t i = 0; i < ProcessorCount; ++i) {
        const ProcessorControl& row = ProcessorControls[i];
        const QString processor = (this->*row.Button.Member)->text();
        const QString number = QString::number(i + 1);
        QPlainTextEdit* stateMemo = this->*row.StateMemo.Member;
        QPlainTextEdit* blockMemo = this->*row.BlockMemo.Member;
        stateMemo->setAccessibleName(processor + QStringLiteral(", ") +
                                     (this->*row.StateLabel.Member)->text());
        stateMemo->setAccessibleDescription(
            QStringLiteral("Состояния строк кэша процессора%1: M, E, S или I").arg(number));
        blockMemo->setAccessibleName(processor + QStringLiteral(", ") +
                                     (this->*row.BlockLabel.Member)->text());
        blockMemo->setAccessibleDescription(
            QStringLiteral("Номера блоков в строках кэша процессора%1").arg(number));
    }
    History->setAccessibleName(QStringLiteral("История"));
    History->setAccessibleDescription(
        QStringLiteral("Что сделал протокол: по предложению на каждое изменение кэшей"));

    // The caption stays the name, so a screen reader follows the transfers shown
    // on it; the description keeps the block the button stands for.
    const auto blocks = BlockButtons();
    for (std::uint8_t i = 0; i < BlockCount; ++i) {
        blocks[i]->setAccessibleDescription(
            QStringLiteral("Блок оперативной памяти %1").arg(i + 1));
    }
    Button13->setAccessibleDescription(
        QStringLiteral("Удаляет все блоки из кэша выбранного процессора"));
    Panel1->setAccessibleName(QStringLiteral("Операция"));
}
