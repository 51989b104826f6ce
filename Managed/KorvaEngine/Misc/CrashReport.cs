using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // Crash reports kept on the device, read once per run and listed oldest first.
    public sealed class CrashReport
    {
        static readonly object reportsLock = new object();
        static List<CrashReport> internalReports;

        readonly string id;
        public readonly DateTime time;
        public readonly string text;

        CrashReport(string id, DateTime time, string text)
        {
            this.id = id;
            this.time = time;
            this.text = text;
        }

        static int Compare(CrashReport first, CrashReport second)
        {
            return first.time.CompareTo(second.time);
        }

        static void PopulateReports()
        {
            lock (reportsLock)
            {
                if (internalReports != null)
                    return;
                string[] ids = GetReports();
                internalReports = new List<CrashReport>(ids.Length);
                foreach (string reportID in ids)
                {
                    long secondsSinceUnixEpoch = 0;
                    string reportText = null;
                    GetReportData(reportID, out secondsSinceUnixEpoch, out reportText);
                    DateTime reportTime = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc).AddSeconds(secondsSinceUnixEpoch);
                    internalReports.Add(new CrashReport(reportID, reportTime, reportText));
                }
                internalReports.Sort(Compare);
            }
        }

        public static CrashReport[] reports
        {
            get
            {
                PopulateReports();
                lock (reportsLock)
                    return internalReports.ToArray();
            }
        }

        // The newest report, or null.
        public static CrashReport lastReport
        {
            get
            {
                PopulateReports();
                lock (reportsLock)
                    return internalReports.Count > 0 ? internalReports[internalReports.Count - 1] : null;
            }
        }

        public static void RemoveAll()
        {
            foreach (CrashReport report in reports)
                report.Remove();
        }

        // Deletes the report's file and forgets it; a report whose file is already gone stays listed.
        public void Remove()
        {
            if (RemoveReport(id))
            {
                lock (reportsLock)
                    internalReports.Remove(this);
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string[] GetReports();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetReportData(string id, out long secondsSinceUnixEpoch, out string text);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool RemoveReport(string id);
    }
}
