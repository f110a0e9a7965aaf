#!/usr/bin/env python3
"""Checks how tools/bench-table judges a benchmark report: the ratio against
its goal, the goal in time against the CPU time (the time where no CPU time
was measured), and what fails the table."""

import importlib.machinery
import importlib.util
import os
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("bench_table", os.path.join(HERE, "bench-table"))
_spec = importlib.util.spec_from_loader("bench_table", _loader)
bench_table = importlib.util.module_from_spec(_spec)
_loader.exec_module(bench_table)


def bench(name, **counters):
    b = {"name": name, "run_type": "iteration", "real_time": 1, "cpu_time": 1,
         "time_unit": "us"}
    b.update(counters)
    return b


class BenchTableTest(unittest.TestCase):
    def table(self, *benchmarks):
        rows, failed = bench_table.rows({"benchmarks": list(benchmarks)})
        return {r[0]: r for r in rows}, failed

    def test_each_goal_judged(self):
        cases = [
            # name, counters, status, fails
            ("ratio within", dict(work_ns=2e3, baseline_ns=1e3, ratio=2, goal=3), "ok", False),
            ("ratio over", dict(work_ns=4e3, baseline_ns=1e3, ratio=4, goal=3),
             "RATIO OVER GOAL", True),
            ("cpu within", dict(work_ns=9e6, work_cpu_ns=7e6, baseline_ns=1e3, ratio=9e3,
                                goal=0, goal_ms=8), "ok", False),
            # A core the benchmark waited for is no part of its work.
            ("wall over, cpu within", dict(work_ns=3e3, work_cpu_ns=1.5e3, baseline_ns=1e3,
                                           ratio=3, goal=0, goal_us=2), "ok", False),
            ("cpu over", dict(work_ns=3e3, work_cpu_ns=2.5e3, baseline_ns=1e3, ratio=3,
                              goal=0, goal_us=2), "TIME OVER GOAL", True),
            ("no cpu, wall over", dict(work_ns=3e3, baseline_ns=1e3, ratio=3, goal=0,
                                       goal_us=2), "TIME OVER GOAL", True),
            ("both over", dict(work_ns=5e3, work_cpu_ns=5e3, baseline_ns=1e3, ratio=5, goal=4,
                               goal_us=2), "RATIO OVER GOAL, TIME OVER GOAL", True),
            ("no goal", dict(work_ns=5e3, baseline_ns=1e3, ratio=5, goal=0), "", False),
            ("size within", dict(work_bytes=300 << 20, baseline_bytes=1 << 20, ratio=300, goal=0,
                                 goal_mb=400), "ok", False),
            ("size over", dict(work_bytes=401 << 20, baseline_bytes=1 << 20, ratio=401, goal=0,
                               goal_mb=400), "SIZE OVER GOAL", True),
        ]
        for name, counters, status, fails in cases:
            with self.subTest(name):
                rows, failed = self.table(bench(name, **counters))
                self.assertEqual(rows[name][-1], status)
                self.assertEqual(failed, fails)

    def test_the_goal_in_time_is_printed_with_its_clock(self):
        rows, _ = self.table(
            bench("cpu", work_ns=1e6, work_cpu_ns=1e6, baseline_ns=1e3, ratio=1e3, goal=0,
                  goal_ms=8),
            bench("wall", work_ns=1e3, baseline_ns=1e3, ratio=1, goal=0, goal_us=20))
        self.assertEqual(rows["cpu"][2], "1 ms")
        self.assertEqual(rows["cpu"][6], "8 ms")
        self.assertEqual(rows["wall"][2], "-")
        self.assertEqual(rows["wall"][6], "20 us wall")

    def test_a_failed_benchmark_fails_the_table(self):
        rows, failed = self.table({"name": "broken", "run_type": "iteration",
                                   "error_occurred": True, "error_message": "no world"})
        self.assertEqual(rows["broken"][1], "failed")
        self.assertEqual(rows["broken"][-1], "no world")
        self.assertTrue(failed)


if __name__ == "__main__":
    unittest.main()
