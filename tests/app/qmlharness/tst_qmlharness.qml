import QtQuick
import QtTest
import vl4App
import vl4AppTest

// The harness itself: the suites run over the real core in a data folder of their own, and what
// they write to the point database is what the core reads.
TestCase {
    name: "AppQmlHarness"

    function test_coreIsTheRealOneOverAFreshFolder() {
        verify(AppCore !== null)
        verify(AppCore.authPage !== null)
        verify(TestCore.pointDbPath.indexOf(TestCore.dataHome) === 0)
        const tables = TestCore.sql("SELECT COUNT(*) AS n FROM sqlite_master WHERE type = 'table'")
        verify(tables[0].n > 0, JSON.stringify(tables))
    }

    function test_sqlReportsErrorsAndBindsValues() {
        const bad = TestCore.sql("SELECT * FROM no_such_table")
        verify(bad.length === 1 && bad[0].error !== undefined)
        const bound = TestCore.sql("SELECT ? + ? AS sum", [2, 3])
        compare(bound[0].sum, 5)
    }

    function test_unknownFlowFailsWithoutHanging() {
        const answer = TestCore.dispatch("no_such_flow_here", {})
        compare(answer.ok, false)
    }
}
