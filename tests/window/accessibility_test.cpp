// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader finds in the window: every control reached through Qt's
// accessibility tree from the window down, with a name, a description where the
// caption alone says too little, and its role; the memos named after the
// captions around them; the operation panel a group.
#include "form1.h"
#include "window_driver.h"

#include "cache_notation.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

// Opens a new window for each test row and looks its controls up by object name in a snapshot of
// the accessibility tree. Collect gathers the snapshot recursively, Tree returns it as a hash and
// Node picks one entry. Node walks the tree again at each call, so a state read after a key press
// or a redraw is the current one. The table checks one control per row, while the other tests
// compare controls with each other or change the window first.
class AccessibilityTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

    // The tree as a screen reader walks it, by the objects' names.
    static void Collect(QAccessibleInterface* node, QHash<QString, QAccessibleInterface*>& found,
                        int depth) {
        // The limit ends the walk even if the tree should lead back to itself. The window is depth
        // 0, so nodes down to depth 8 are recorded.
        if (node == nullptr || depth > 8) {
            return;
        }
        // A node without an object or an object name is not recorded, yet its children are still
        // walked, so a named control below it is found.
        if (const QObject* object = node->object(); object != nullptr) {
            if (!object->objectName().isEmpty()) {
                found.insert(object->objectName(), node);
            }
        }
        for (int i = 0; i < node->childCount(); ++i) {
            Collect(node->child(i), found, depth + 1);
        }
    }

    QHash<QString, QAccessibleInterface*> Tree() const {
        QHash<QString, QAccessibleInterface*> found;
        Collect(QAccessible::queryAccessibleInterface(form.get()), found, 0);
        return found;
    }

    // A name that is not in the tree gives null, which controls() turns into a readable failure.
    QAccessibleInterface* Node(const QString& name) const { return Tree().value(name); }

  private slots:
    void init() { QVERIFY(OpenWindow(form)); }
    void cleanup() { form.reset(); }

    void controls_data() {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description"); // "" where the name says it all
        QTest::addColumn<int>("role");

        // The role is stored as an int because its column is declared so, and QFETCH must ask for
        // the column's own type.
        const auto row = [](const QString& object, const QString& name, const QString& description,
                            QAccessible::Role role) {
            QTest::newRow(qPrintable(object))
                << object << name << description << static_cast<int>(role);
        };
        row("Form1", "Form1", "Симулятор протокола когерентности кэшей MESI", QAccessible::Client);
        row("History", "История", "Что сделал протокол: по предложению на каждое изменение кэшей",
            QAccessible::EditableText);
        // Listed rather than built from the number: the first object name is in capitals, the
        // others are not, and the lookup is case-sensitive.
        const char* stateMemos[] = {"MESI1", "mesi2", "mesi3", "mesi4"};
        const QString stateNames[] = {"Процессор1, MESI", "Процессор2, MESI", "Процессор3, MESI",
                                      "Процессор4, MESI"};
        const QString blockNames[] = {"Процессор1, Кэш", "Процессор2, Кэш", "Процессор3, Кэш",
                                      "Процессор4, Кэш"};
        // Processors count from 1 and the arrays from 0: p = 2 takes index 1 and makes the rows
        // mesi2, KP2 and RadioButton2.
        for (int p = 1; p <= 4; ++p) {
            const QString n = QString::number(p);
            row(QString::fromLatin1(stateMemos[p - 1]), stateNames[p - 1],
                "Состояния строк кэша процессора" + n + ": M, E, S или I",
                QAccessible::EditableText);
            row("KP" + n, blockNames[p - 1], "Номера блоков в строках кэша процессора" + n,
                QAccessible::EditableText);
            row("RadioButton" + n, "Процессор" + n, "", QAccessible::RadioButton);
        }
        row("rd", "Чтение из памяти", "", QAccessible::RadioButton);
        row("wr", "Запись в память", "", QAccessible::RadioButton);
        row("cl", "Удалить из кэш блок", "", QAccessible::RadioButton);
        row("Panel1", "Операция", "", QAccessible::Grouping);
        row("Button13", "Очистить кэш", "Удаляет все блоки из кэша выбранного процессора",
            QAccessible::Button);
        // A bare number says little when read aloud, so these twelve need a description. Button13
        // is no block and has its own row above.
        for (int b = 1; b <= 12; ++b) {
            const QString n = QString::number(b);
            row("Button" + n, n, "Блок оперативной памяти " + n, QAccessible::Button);
        }
        row("Label3", "MESI", "", QAccessible::StaticText);
        row("Label2", "Кэш", "", QAccessible::StaticText);
        row("Label1", "Блоки оперативной памяти", "", QAccessible::StaticText);
    }

    void controls() {
        QFETCH(QString, object);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(int, role);

        QAccessibleInterface* node = Node(object);
        QVERIFY2(node != nullptr, "not in the accessibility tree");
        QCOMPARE(node->text(QAccessible::Name), name);
        QCOMPARE(node->text(QAccessible::Description), description);
        QCOMPARE(static_cast<int>(node->role()), role);
        QVERIFY(!node->state().invisible);
        QVERIFY(!node->state().disabled);
    }

    void everyTabStopHasANameOfItsOwn() {
        // Whatever takes the focus must say what it is, and no two alike.
        const auto tree = Tree();
        QHash<QString, QString> owners; // name -> control
        int stops = 0;
        for (QWidget* widget : form->findChildren<QWidget*>()) {
            // TabFocus is one bit of the policy, so controls that also take the focus by a click
            // count, and those that take it only by a click do not. Unnamed widgets could not be
            // looked up in the tree.
            if (!(widget->focusPolicy() & Qt::TabFocus) || widget->objectName().isEmpty()) {
                continue;
            }
            ++stops;
            QAccessibleInterface* node = tree.value(widget->objectName());
            QVERIFY2(node != nullptr, qPrintable(widget->objectName()));
            const QString name = node->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), qPrintable(widget->objectName()));
            QVERIFY2(!owners.contains(name), qPrintable(name + " names " + owners.value(name) +
                                                        " and " + widget->objectName()));
            owners.insert(name, widget->objectName());
        }
        // Fails if the loop skipped every widget and so compared nothing.
        QVERIFY(stops > 0);
    }

    void theFocusIsReported() {
        // A widget has the focus only while its window is active, so the checks below must wait
        // for the activation.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QVERIFY(Node("RadioButton1")->state().focused);
        QVERIFY(Node("RadioButton1")->state().checked);
        QTest::keyClick(form->windowHandle(), Qt::Key_Tab);
        QVERIFY(Node("MESI1")->state().focused);
        QVERIFY(!Node("RadioButton1")->state().focused);
    }

    void cacheMemosReadOutTheRedrawnLines() {
        // Processor 2 reads block 5, which processor 1 holds Modified.
        SeedCache(1, "M5");
        form->RadioButton2->setChecked(true);
        QTest::mouseClick(form->Button5, Qt::LeftButton);
        // 41 ticks cover both transfers: the write-back shows at tick 1, the read into cache 2 at
        // tick 21, and tick 41 ends it.
        QCOMPARE(RunScript(*form, QStringLiteral("T41")), QString());

        QAccessibleTextInterface* letters = Node("mesi2")->textInterface();
        QVERIFY(letters != nullptr);
        // Two caches now hold the block, so processor 2 has it Shared: the letter S in one memo,
        // the 5 in the other.
        QCOMPARE(letters->text(0, letters->characterCount()), QStringLiteral("S"));
        QAccessibleTextInterface* numbers = Node("KP2")->textInterface();
        QVERIFY(numbers != nullptr);
        QCOMPARE(numbers->text(0, numbers->characterCount()), QStringLiteral("5"));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
