// The long-list selector: 5,000 entries taken at once, chosen by value
// (equal labels and values with gaps each stay themselves), a value no
// entry has shown greyed without a selection, refills of the same entries
// that keep what was chosen, and the type-to-filter search through the
// keyboard.
#include "ui/windows/ChoiceList.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <string>

using namespace quib;

namespace {

// n entries with the values 0, 2, 4, ... and every label twice
// ("Trigger 0", "Trigger 0", "Trigger 1", ...).
std::vector<Choice> entries(int n)
{
    std::vector<Choice> out;
    for (int i = 0; i < n; ++i)
        out.push_back({2 * i, "Trigger " + std::to_string(i / 2)});
    return out;
}

} // namespace

class ChoiceListTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void choosesByValueNeverByPosition()
    {
        ChoiceList list;
        QSignalSpy chosen(&list, &ChoiceList::valueChosen);
        list.setChoices(entries(5000));
        QCOMPARE(list.count(), 5000);
        // The second of two equal labels, by its value.
        QVERIFY(list.setValue(7 * 2));
        QCOMPARE(list.currentIndex(), 7);
        QCOMPARE(list.currentText(), QStringLiteral("Trigger 3"));
        QCOMPARE(list.value(), std::optional<std::int64_t>(14));
        QCOMPARE(list.currentData().toLongLong(), 14);
        QCOMPARE(list.findData(qlonglong{9998}), 4999);
        QCOMPARE(chosen.count(), 0); // filling and showing is no choice

        // The user's choice answers the value of the entry chosen.
        list.setCurrentIndex(4999);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.takeFirst().at(0).value<std::int64_t>(), 9998);
    }

    void aValueNoEntryHasShowsNoSelection()
    {
        const struct {
            bool searchable;
        } cases[] = {{false}, {true}};
        for (const auto& c : cases) {
            ChoiceList list;
            list.setSearchable(c.searchable);
            list.setChoices({{0, "GoodGuy"}, {1, "BadGuy"}});
            QVERIFY(!list.setValue(17, QStringLiteral("17 (no such house)")));
            QCOMPARE(list.currentIndex(), -1);
            QVERIFY(!list.value());
            QCOMPARE(list.placeholderText(), QStringLiteral("17 (no such house)"));
            if (c.searchable) {
                QCOMPARE(list.lineEdit()->text(), QString());
                QCOMPARE(list.lineEdit()->placeholderText(), QStringLiteral("17 (no such house)"));
            }
            QVERIFY(list.setValue(1));
            QCOMPARE(list.value(), std::optional<std::int64_t>(1));
            QCOMPARE(list.currentText(), QStringLiteral("BadGuy"));
        }
    }

    void refillingTheSameEntriesKeepsTheChoice()
    {
        ChoiceList list;
        list.setChoices(entries(5000));
        list.setCurrentIndex(123);
        QSignalSpy reset(list.model(), &QAbstractItemModel::modelReset);
        list.setChoices(entries(5000));
        QCOMPARE(reset.count(), 0);
        QCOMPARE(list.currentIndex(), 123);
        // Other entries replace them in one reset, with nothing selected.
        list.setChoices(entries(4999));
        QCOMPARE(reset.count(), 1);
        QCOMPARE(list.count(), 4999);
        QCOMPARE(list.currentIndex(), -1);
    }

    // A shared list given again is not taken again; a value it lacks comes
    // and goes as one extra row after it.
    void sharedListsAndTheExtraEntry()
    {
        const SharedChoices shared = std::make_shared<const std::vector<Choice>>(entries(5000));
        ChoiceList list;
        list.setChoices(shared);
        QSignalSpy reset(list.model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(list.model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(list.model(), &QAbstractItemModel::rowsRemoved);
        list.setChoices(shared, Choice{-7, "Kept as read"});
        QVERIFY(list.setValue(-7));
        QCOMPARE(list.count(), 5001);
        QCOMPARE(list.currentText(), QStringLiteral("Kept as read"));
        QCOMPARE(inserted.count(), 1);
        list.setChoices(shared, Choice{-7, "Kept as read"});
        QCOMPARE(list.currentIndex(), 5000);
        list.setChoices(shared);
        QVERIFY(list.setValue(2));
        QCOMPARE(list.count(), 5000);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(list.value(), std::optional<std::int64_t>(2));
    }

    void typingFiltersAndPicksAnEntry()
    {
        QWidget top;
        auto* list = new ChoiceList(&top);
        list->setSearchable(true);
        std::vector<Choice> choices = entries(5000);
        choices.push_back({77777, "Convoy east"});
        list->setChoices(choices);
        list->setValue(0);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        list->setFocus();
        QSignalSpy chosen(list, &ChoiceList::valueChosen);

        // Any part of a label, any case.
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), QStringLiteral("VOY"));
        QCOMPARE(list->completer()->completionCount(), 1);
        QTRY_VERIFY(list->completer()->popup()->isVisible());
        QTest::keyClick(list->completer()->popup(), Qt::Key_Down);
        QTest::keyClick(list->completer()->popup(), Qt::Key_Return);
        QCOMPARE(list->value(), std::optional<std::int64_t>(77777));
        QVERIFY(chosen.count() >= 1);
        QCOMPARE(chosen.last().at(0).value<std::int64_t>(), 77777);

        // A text that names no entry gives way to the entry chosen.
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), QStringLiteral("nothing like it"));
        QCOMPARE(list->completer()->completionCount(), 0);
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
        QCOMPARE(list->lineEdit()->text(), QStringLiteral("Convoy east"));
        QCOMPARE(list->value(), std::optional<std::int64_t>(77777));
    }
};

QTEST_MAIN(ChoiceListTest)
#include "ChoiceListTest.moc"
