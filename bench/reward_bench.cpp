// The total rank filled from a rank list of 2000 students: RankOVNForm made (its dense ranks, the
// own rank, the table with its icons, the podium, the own row) and deleted, against a plain
// QTableWidget made with the same 2000 rows of text and deleted, in the same run. Without avatar
// addresses, and with them (the rows' downloads are asked for from the event loop once the form is
// made: the form's making alone, and the making with the loop's turns until every request is out;
// the requests go to a closed port of this machine and are dropped with the form).
// Goal: RankOVNForm within 1.5 times the plain table.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/reward_bench
#include "rankovnform.h"

#include <corekit/resourcefiles.h>
#include <corekit/totalcommon.h>

#include <mirrow/mirrow.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

constexpr int Students = 2000;

// 2000 students, highest count first with ties, the own user "2001" far down the list.
reward_query_res rankList(bool withAvatars)
{
    reward_query_res list;
    list.user_rank = 1400;
    list.user_count = Students;
    for (int i = 0; i < Students; ++i) {
        query_user_info user;
        user.user_id = QString::number(i == 1400 ? 2001 : 100000 + i);
        user.nickname = QStringLiteral("Student %1").arg(i + 1);
        user.count = (Students - i) / 3;
        if (withAvatars)
            user.avatar_url = QStringLiteral("https://127.0.0.1:9/avatar/%1.png").arg(user.user_id);
        list.user_list.append(user);
    }
    return list;
}

// The baseline: the rows' texts in a plain table, made and deleted.
void plainTable(const reward_query_res &list)
{
    auto table = std::make_unique<QTableWidget>(list.user_list.size(), 3);
    for (int row = 0; row < list.user_list.size(); ++row) {
        const query_user_info &user = list.user_list.at(row);
        table->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
        table->setItem(row, 1, new QTableWidgetItem(user.nickname));
        table->setItem(row, 2, new QTableWidgetItem(QString::number(user.count)));
    }
    benchmark::DoNotOptimize(table.get());
}

void totalRank(const reward_query_res &list)
{
    auto form = std::make_unique<RankOVNForm>(&list, QStringLiteral("Rank"), nullptr, true, false, true);
    benchmark::DoNotOptimize(form.get());
}

qint64 nanoseconds(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed();
}

void PlainTable(benchmark::State &state)
{
    const reward_query_res list = rankList(false);
    for (auto _ : state)
        plainTable(list);
    state.SetItemsProcessed(state.iterations() * Students);
}
BENCHMARK(PlainTable)->Unit(benchmark::kMillisecond);



// Both in turn, so that a busy machine slows both alike: the form's time is the benchmark's, the
// ratio to the plain table's is the counter "ratio" (the goal: 1.5 or less).
void TotalRankAgainstPlainTable(benchmark::State &state)
{
    const reward_query_res list = rankList(state.range(0) != 0);
    qint64 plain = 0, form = 0;
    bool plainFirst = true; // in turn first, so that neither always finds the other's freed memory
    for (auto _ : state) {
        qint64 one = 0;
        if (plainFirst)
            plain += nanoseconds([&] { plainTable(list); });
        one = nanoseconds([&] { totalRank(list); });
        if (!plainFirst)
            plain += nanoseconds([&] { plainTable(list); });
        plainFirst = !plainFirst;
        form += one;
        state.SetIterationTime(one / 1e9);
        QCoreApplication::processEvents(); // the dropped requests' deferred deletions
    }
    state.counters["plain_ms"] = benchmark::Counter(plain / 1e6 / state.iterations());
    state.counters["ratio"] = benchmark::Counter(plain ? double(form) / plain : 0);
}
BENCHMARK(TotalRankAgainstPlainTable)->ArgName("avatars")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// With avatar addresses, the form made and then the event loop run until every row's request is
// out: the whole work on the GUI thread, spread over the loop's turns (counter "turns").
void TotalRankUntilEveryAvatarIsAsked(benchmark::State &state)
{
    const reward_query_res list = rankList(true);
    int turns = 0;
    for (auto _ : state) {
        auto form = std::make_unique<RankOVNForm>(&list, QStringLiteral("Rank"), nullptr, true, false, true);
        turns = 0;
        while (form->avatarsRequested() < Students) {
            QCoreApplication::processEvents();
            ++turns;
        }
        form.reset();
    }
    state.counters["turns"] = turns;
    // The dropped requests' deferred deletions, before whatever runs next.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents();
}
BENCHMARK(TotalRankUntilEveryAvatarIsAsked)->Unit(benchmark::kMillisecond);


} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    totalcommon::setApplicationFolder(folder.path());
    // The pictures as the program has them.
    ResourceFiles::registerFiles(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"),
                                 {QStringLiteral("appres.rcc"), QStringLiteral("reward.rcc"), QStringLiteral("tavora.rcc")});
    JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
    room->user_id = QStringLiteral("2001");
    room->user_type = Mirrow::ClientStudent;
    room->nickname = QStringLiteral("Chen Yu");

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
