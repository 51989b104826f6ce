#!/usr/bin/env python3
"""Runs the managed test runner on its self-test assembly and checks the line each case gives."""
import subprocess
import sys

EXPECTED = [
    "PASS KorvaEngine.RunnerSelfTest.Cases.Plain",
    "PASS KorvaEngine.RunnerSelfTest.Cases.Adds(1,2,3)",
    "FAIL KorvaEngine.RunnerSelfTest.Cases.Adds(2,2,5)",
    "PASS KorvaEngine.RunnerSelfTest.Cases.Squares(3)",
    "FAIL KorvaEngine.RunnerSelfTest.Cases.Squares(4): expected result 15, got 16",
    "PASS KorvaEngine.RunnerSelfTest.Cases.WidensAndNamesEnums(1,Right)",
    "PASS KorvaEngine.RunnerSelfTest.Cases.Named",
    "IGNORED KorvaEngine.RunnerSelfTest.Cases.IgnoredCase(1): later",
    "PASS KorvaEngine.RunnerSelfTest.Cases.FromSource(1,10)",
    "PASS KorvaEngine.RunnerSelfTest.Cases.FromSource(2,20)",
    "PASS KorvaEngine.RunnerSelfTest.Cases.FromData(2)",
    "PASS KorvaEngine.RunnerSelfTest.Cases.FromData(0)",
    "FAIL KorvaEngine.RunnerSelfTest.Cases.MissingSource: the case source Cases.Missing does not exist",
    "PASS KorvaEngine.RunnerSelfTest.Cases.Combines(1,True)",
    "PASS KorvaEngine.RunnerSelfTest.Cases.Combines(1,False)",
    "FAIL KorvaEngine.RunnerSelfTest.Cases.Combines(2,True)",
    "PASS KorvaEngine.RunnerSelfTest.Cases.Combines(2,False)",
    "PASS KorvaEngine.RunnerSelfTest.Cases.Throws",
    "FAIL KorvaEngine.RunnerSelfTest.Cases.DoesNotThrow: System.ArgumentException was expected",
    "FAIL KorvaEngine.RunnerSelfTest.Cases.ThrowsADerivedType: System.ArgumentException was expected, got",
    "IGNORED KorvaEngine.RunnerSelfTest.Cases.IgnoredMethod: not yet",
    "IGNORED KorvaEngine.RunnerSelfTest.Cases.IgnoresItself: skipped at run time",
    "PASS KorvaEngine.RunnerSelfTest.Cases.PassesEarly",
    "INCONCLUSIVE KorvaEngine.RunnerSelfTest.Cases.Inconclusive: unknown",
    "FAIL KorvaEngine.RunnerSelfTest.Cases.WithTimeout: [Timeout] is not supported by this runner",
    "FAIL KorvaEngine.RunnerSelfTest.Cases.NeedsArguments: the parameter x has no [Values] and the method no cases",
    "FAIL KorvaEngine.RunnerSelfTest.Cases.RangeParameter: [Range] is not supported by this runner",
    "FAIL KorvaEngine.RunnerSelfTest.Cases.NotPublic: a test method must be public, concrete and not generic",
    "FAIL KorvaEngine.RunnerSelfTest.Cases.WrongCount(1,2): 2 arguments for 1 parameters",
    "FAIL KorvaEngine.RunnerSelfTest.FixtureWithArguments: [TestFixture] with arguments is not supported by this runner",
    "IGNORED KorvaEngine.RunnerSelfTest.IgnoredFixture.Inside: whole fixture",
    "PASS KorvaEngine.RunnerSelfTest.DerivedSetUpsAndTearDowns.First",
    "PASS KorvaEngine.RunnerSelfTest.DerivedSetUpsAndTearDowns.Second",
]


def main():
    output = subprocess.run(sys.argv[1:], capture_output=True, text=True, timeout=120).stdout
    lines = [line for line in output.splitlines() if line.split(" ", 1)[0] in ("PASS", "FAIL", "IGNORED", "INCONCLUSIVE")]
    problems = []
    for want in EXPECTED:
        if not any(line.startswith(want) for line in lines):
            problems.append("missing: " + want)
    if len(lines) != len(EXPECTED):
        problems.append("%d result lines for %d expected" % (len(lines), len(EXPECTED)))
    passed = sum(line.startswith("PASS ") for line in lines)
    failed = sum(line.startswith("FAIL ") for line in lines)
    if "%d passed, %d failed" % (passed, failed) not in output:
        problems.append("the summary line does not count the lines")
    if problems:
        print(output)
        print("\n".join(problems))
        return 1
    print("runner self-test: %d result lines as expected" % len(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
