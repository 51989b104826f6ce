using System;
using System.Globalization;
using KorvaEngine;

// The record loop of a data table: the cached table file, unscrambled and decoded, checked whole
// against its table's columns (TableColumns) and walked with a tag reader; each record's opening
// field tags are handed to the loader. A table that fails the check is damaged: it is reported,
// none of it is used, and the downloader is told so that the set is fetched again. A row the
// loader refuses by its own rules (a repeated id) skips that row alone, reported with its file
// and record: one such row never costs the rest of the table, nor the title's chain of loads.
public static class TableRows
{
    // Thrown by a loader's field or row step to refuse the row with this message.
    public class RowException : Exception
    {
        public RowException(string message) : base(message) {}
    }

    // begin: a record starts (set the defaults); field: an opening tag and its value inside it;
    // end: the record is complete. A refused row is reported and left out and the rest is read;
    // false when the file is missing or damaged.
    public static bool ReadSkippingBadRows(string fileName, Action begin, Action<string, string> field, Action end)
    {
        string text = ReadText(fileName);
        if (text == null)
            return false;
        string damage = TableColumns.Check(fileName, text);
        if (damage != null)
        {
            Debug.LogError("Table " + fileName + " is damaged (" + damage + "); none of it is used");
            TableDownloader.GetInstance().MarkDamaged(fileName);
            return false;
        }
        Walk(fileName, text, begin, field, end);
        return true;
    }

    static bool IsRowFailure(Exception failure)
    {
        return failure is RowException || failure is FormatException || failure is OverflowException;
    }

    static void Walk(string fileName, string text, Action begin, Action<string, string> field, Action end)
    {
        TagReader reader = new TagReader(text);
        int record = 0;
        while (reader.ReadNext())
        {
            if (reader.Tag != TagReader.RecordTag || !reader.IsOpening)
                continue;
            ++record;
            begin();
            string problem = null;
            while (reader.ReadUntilClose(TagReader.RecordTag))
            {
                if (!reader.IsOpening || problem != null)
                    continue;
                try
                {
                    field(reader.Tag, reader.Value);
                }
                catch (Exception failure)
                {
                    if (!IsRowFailure(failure))
                        throw;
                    problem = "field " + reader.Tag + " \"" + reader.Value + "\": " + failure.Message;
                }
            }
            if (problem == null)
            {
                try
                {
                    end();
                }
                catch (Exception failure)
                {
                    if (!IsRowFailure(failure))
                        throw;
                    problem = failure.Message;
                }
            }
            if (problem != null)
                Debug.LogError("Table " + fileName + ", record " + record + ": " + problem + "; the record is left out");
        }
    }

    // The decoded text of a cached table file, or null (reported).
    public static string ReadText(string fileName)
    {
        byte[] bytes = TableDownloader.GetInstance().ReadTableBytes(fileName);
        if (bytes == null)
            return null;
        try
        {
            return GameUtil.BytesToString(TableCrypto.XorBytes(bytes));
        }
        catch (InvalidOperationException failure)
        {
            // The table key is not set.
            Debug.LogError("Table " + fileName + " cannot be unscrambled: " + failure.Message);
            return null;
        }
    }

    public static int Int(string value)
    {
        return int.Parse(value, NumberStyles.Integer, CultureInfo.InvariantCulture);
    }

    public static long Long(string value)
    {
        return long.Parse(value, NumberStyles.Integer, CultureInfo.InvariantCulture);
    }

    public static short Short(string value)
    {
        return short.Parse(value, NumberStyles.Integer, CultureInfo.InvariantCulture);
    }

    public static double Double(string value)
    {
        return double.Parse(value, NumberStyles.Float, CultureInfo.InvariantCulture);
    }

    public static float Float(string value)
    {
        return float.Parse(value, NumberStyles.Float, CultureInfo.InvariantCulture);
    }

    // A boolean is true exactly when its text read as an integer is 1.
    public static bool Bool(string value)
    {
        return Int(value) == 1;
    }
}
