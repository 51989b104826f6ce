using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;
using System.Xml;

// A 5,000-row data table read as the game's loaders read it (XOR unscrambling, UTF-8 decoding, the
// tagged-text record loop) and the same rows as XML through System.Xml.XmlReader, each into the
// same records.
public static class TableReadLoops
{
    public const int RowCount = 5000;

    struct Row
    {
        public int id;
        public string name;
        public int price;
        public bool flag;
        public string note;
    }

    static byte[] sScrambled;
    static byte[] sXml;
    static byte[] sWork;

    // Makes the table, the setup that keys its scrambling, and the scrambled file's bytes.
    public static void Prepare()
    {
        string setup = Path.Combine(Path.GetTempPath(), "korva-table-bench-" + Guid.NewGuid().ToString("N") + ".txt");
        File.WriteAllText(setup, "tableKey = Tk9~xyzQ!\n");
        GameSetup.Load(setup);
        File.Delete(setup);

        var text = new StringBuilder("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Table>\n");
        var random = new Random(5000);
        for (int i = 0; i < RowCount; ++i)
        {
            text.Append("  <Row>\n");
            text.Append("    <Id>").Append(i + 1).Append("</Id>\n");
            text.Append("    <Name>Ball ").Append(random.Next(100000)).Append(" Stürmer</Name>\n");
            text.Append("    <Price>").Append(random.Next(1, 1000000)).Append("</Price>\n");
            text.Append("    <Flag>").Append(random.Next(2)).Append("</Flag>\n");
            text.Append("    <Note>  a note of row ").Append(i).Append(", with some words in it  </Note>\n");
            text.Append("  </Row>\n");
        }
        text.Append("</Table>\n");
        sXml = new UTF8Encoding(false).GetBytes(text.ToString());
        sScrambled = TableCrypto.XorBytes((byte[])sXml.Clone());
        sWork = new byte[sScrambled.Length];
    }

    // Rows read by the game's loop, the file's bytes copied afresh each round (the XOR is in place).
    public static int ReadTagged(int rounds)
    {
        int total = 0;
        for (int round = 0; round < rounds; ++round)
        {
            Buffer.BlockCopy(sScrambled, 0, sWork, 0, sScrambled.Length);
            var rows = new List<Row>();
            var reader = new TagReader(GameUtil.BytesToString(TableCrypto.XorBytes(sWork)));
            while (reader.ReadNext())
            {
                if (reader.Tag != TagReader.RecordTag || !reader.IsOpening)
                    continue;
                var row = new Row();
                while (reader.ReadUntilClose(TagReader.RecordTag))
                {
                    if (!reader.IsOpening)
                        continue;
                    if (reader.Tag == "Id")
                        row.id = int.Parse(reader.Value, CultureInfo.InvariantCulture);
                    else if (reader.Tag == "Name")
                        row.name = reader.Value;
                    else if (reader.Tag == "Price")
                        row.price = int.Parse(reader.Value, CultureInfo.InvariantCulture);
                    else if (reader.Tag == "Flag")
                        row.flag = int.Parse(reader.Value, CultureInfo.InvariantCulture) == 1;
                    else if (reader.Tag == "Note")
                        row.note = reader.Value;
                }
                rows.Add(row);
            }
            total += Check(rows);
        }
        return total;
    }

    // The same rows through XmlReader over the plain UTF-8 bytes.
    public static int ReadXml(int rounds)
    {
        int total = 0;
        var settings = new XmlReaderSettings { IgnoreWhitespace = true, IgnoreComments = true };
        for (int round = 0; round < rounds; ++round)
        {
            var rows = new List<Row>();
            using (XmlReader reader = XmlReader.Create(new MemoryStream(sXml, false), settings))
            {
                while (reader.ReadToFollowing("Row"))
                {
                    var row = new Row();
                    using (XmlReader fields = reader.ReadSubtree())
                    {
                        fields.Read();
                        fields.Read();
                        while (!fields.EOF)
                        {
                            if (fields.NodeType != XmlNodeType.Element)
                            {
                                fields.Read();
                                continue;
                            }
                            string name = fields.Name;
                            // Reading the content moves on to the node after the element.
                            string value = fields.ReadElementContentAsString().Trim();
                            if (name == "Id")
                                row.id = int.Parse(value, CultureInfo.InvariantCulture);
                            else if (name == "Name")
                                row.name = value;
                            else if (name == "Price")
                                row.price = int.Parse(value, CultureInfo.InvariantCulture);
                            else if (name == "Flag")
                                row.flag = int.Parse(value, CultureInfo.InvariantCulture) == 1;
                            else if (name == "Note")
                                row.note = value;
                        }
                    }
                    rows.Add(row);
                }
            }
            total += Check(rows);
        }
        return total;
    }

    // Both ways must give every row whole.
    static int Check(List<Row> rows)
    {
        if (rows.Count != RowCount || rows[RowCount - 1].id != RowCount || rows[0].note != "a note of row 0, with some words in it" ||
            !rows[RowCount - 1].name.EndsWith(" Stürmer", StringComparison.Ordinal))
            throw new InvalidOperationException("the table read wrong: " + rows.Count + " rows");
        return rows.Count;
    }

    static string[] sSetFiles = new string[0];

    // The game's built table set (tools/TableBuilder) copied into the cache, under the setup that
    // keys it; the number of its files.
    public static int PrepareSet(string setFolder, string setupPath)
    {
        GameSetup.Load(setupPath);
        sSetFiles = File.ReadAllLines(Path.Combine(setFolder, "index.txt"));
        foreach (string name in sSetFiles)
            File.Copy(Path.Combine(setFolder, name), Path.Combine(KorvaEngine.Application.temporaryCachePath, name), true);
        return sSetFiles.Length;
    }

    // Every table loaded from the cache as the title loads them; files read.
    public static int LoadSet(int rounds)
    {
        for (int round = 0; round < rounds; ++round)
            GameTables.LoadAll();
        return rounds * sSetFiles.Length;
    }

    // The same files read raw.
    public static int ReadSetRaw(int rounds)
    {
        int read = 0;
        for (int round = 0; round < rounds; ++round)
        {
            foreach (string name in sSetFiles)
            {
                if (File.ReadAllBytes(Path.Combine(KorvaEngine.Application.temporaryCachePath, name)).Length >= 0)
                    ++read;
            }
        }
        return read;
    }

    // The copied set removed from the cache again.
    public static void RemoveSet()
    {
        foreach (string name in sSetFiles)
            File.Delete(Path.Combine(KorvaEngine.Application.temporaryCachePath, name));
    }
}
