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

    const QRadioButton* processors[ProcessorButtonCount] = {RadioButton1, RadioButton2,
                                                            RadioButton3, RadioButton4};
    const QLabel* stateColumns[ProcessorButtonCount] = {Label3, Label5, Label7, Label9};
    const QLabel* blockColumns[ProcessorButtonCount] = {Label2, Label4, Label6, Label8};
    const auto stateMemos = StateMemos();
    const auto blockMemos = BlockMemos();
    for (std::uint8_t i = 0; i < ProcessorButtonCount; ++i) {
        const QString processor = processors[i]->text();
        const QString number = QString::number(i + 1);
        stateMemos[i]->setAccessibleName(processor + QStringLiteral(", ") +
                                         stateColumns[i]->text());
        stateMemos[i]->setAccessibleDescription(
            QStringLiteral("Состояния строк кэша процессора%1: M, E, S или I").arg(number));
        blockMemos[i]->setAccessibleName(processor + QStringLiteral(", ") +
                                         blockColumns[i]->text());
        blockMemos[i]->setAccessibleDescription(
            QStringLiteral("Номера блоков в строках кэша процессора%1").arg(number));
    }
    History->setAccessibleName(QStringLiteral("История"));
    History->setAccessibleDescription(
        QStringLiteral("Что сделал протокол: по предложению на каждое изменение кэшей"));

    // The caption stays the name, so a screen reader follows the transfers shown
    // on it; the description keeps the block the button stands for.
    const auto blocks = BlockButtons();
    for (std::uint8_t i = 0; i < BlockButtonCount; ++i) {
        blocks[i]->setAccessibleDescription(
            QStringLiteral("Блок оперативной памяти %1").arg(i + 1));
    }
    Button13->setAccessibleDescription(
        QStringLiteral("Удаляет все блоки из кэша выбранного процессора"));
    Panel1->setAccessibleName(QStringLiteral("Операция"));
}
