using System;
using System.Globalization;
using System.IO;
using KorvaEngine;

// The record loop of a data table: the cached table file, unscrambled and decoded, walked with a
// tag reader; each record's opening field tags are handed to the loader. A value that is not a
// number, or a row the loader refuses, stops the load with an error; rows read before it stay.
public static class TableRows
{
    // Thrown by a loader's field or row step to stop the load with this message.
    public class RowException : Exception
    {
        public RowException(string message) : base(message) {}
    }

    // begin: a record starts (set the defaults); field: an opening tag and its value inside it;
    // end: the record is complete. False when the file is missing or the load stopped.
    public static bool Read(string fileName, Action begin, Action<string, string> field, Action end)
    {
        string text = ReadText(fileName);
        if (text == null)
            return false;
        TagReader reader = new TagReader(text);
        int record = 0;
        try
        {
            while (reader.ReadNext())
            {
                if (reader.Tag != TagReader.RecordTag || !reader.IsOpening)
                    continue;
                ++record;
                begin();
                while (reader.ReadUntilClose(TagReader.RecordTag))
                {
                    if (reader.IsOpening)
                        field(reader.Tag, reader.Value);
                }
                end();
            }
        }
        catch (Exception failure)
        {
            if (!(failure is RowException || failure is FormatException || failure is OverflowException))
                throw;
            Debug.LogError("Table " + fileName + ", record " + record + ": " + failure.Message + "; the rest of the table is not read");
            return false;
        }
        return true;
    }

    // The decoded text of a table file in the temporary cache, or null (reported).
    public static string ReadText(string fileName)
    {
        string path = Path.Combine(Application.temporaryCachePath, fileName);
        byte[] bytes;
        try
        {
            bytes = File.ReadAllBytes(path);
        }
        catch (Exception failure)
        {
            if (!(failure is IOException || failure is UnauthorizedAccessException))
                throw;
            Debug.LogError("Table " + fileName + " cannot be read: " + failure.Message);
            return null;
        }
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

    public static double Double(string value)
    {
        return double.Parse(value, NumberStyles.Float, CultureInfo.InvariantCulture);
    }

    // A boolean is true exactly when its text read as an integer is 1.
    public static bool Bool(string value)
    {
        return Int(value) == 1;
    }
}
