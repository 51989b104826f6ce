using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Text;

namespace KorvaEngine
{
    // A request body built from fields and binary data: URL-encoded while it has only text
    // fields, multipart/form-data once it has binary data.
    public sealed class WWWForm
    {
        const string kTextTypePrefix = "text/plain; charset=\"";
        const string kTypeSuffix = "\"";
        const string kMultipartPrefix = "multipart/form-data; boundary=\"";
        const string kUrlEncodedType = "application/x-www-form-urlencoded";
        const string kEncodedWordMarker = "=?";

        List<byte[]> formData;
        List<string> fieldNames;
        List<string> fileNames;
        List<string> types;
        byte[] boundary;
        bool containsFiles;

        public WWWForm()
        {
            formData = new List<byte[]>();
            fieldNames = new List<string>();
            fileNames = new List<string>();
            types = new List<string>();
            boundary = new byte[40];
            for (int i = 0; i < 40; i++)
            {
                int r = Random.Range(48, 110);
                if (r > 57)
                    r += 7;
                if (r > 90)
                    r += 6;
                boundary[i] = (byte)r;
            }
        }

        public void AddField(string fieldName, string value)
        {
            AddField(fieldName, value, Encoding.UTF8);
        }

        public void AddField(string fieldName, string value, Encoding e)
        {
            fieldNames.Add(fieldName);
            fileNames.Add(null);
            formData.Add(e.GetBytes(value));
            types.Add(kTextTypePrefix + e.WebName + kTypeSuffix);
        }

        public void AddField(string fieldName, int i)
        {
            AddField(fieldName, i.ToString());
        }

        public void AddBinaryData(string fieldName, byte[] contents)
        {
            AddBinaryData(fieldName, contents, null, null);
        }

        public void AddBinaryData(string fieldName, byte[] contents, string fileName)
        {
            AddBinaryData(fieldName, contents, fileName, null);
        }

        public void AddBinaryData(string fieldName, byte[] contents, string fileName, string mimeType)
        {
            containsFiles = true;
            bool isPng = contents.Length > 8 && contents[0] == 0x89 && contents[1] == 0x50 && contents[2] == 0x4e &&
                         contents[3] == 0x47 && contents[4] == 0x0d && contents[5] == 0x0a && contents[6] == 0x1a &&
                         contents[7] == 0x0a;
            if (fileName == null)
                fileName = fieldName + (isPng ? ".png" : ".dat");
            if (mimeType == null)
                mimeType = isPng ? "image/png" : "application/octet-stream";
            fieldNames.Add(fieldName);
            fileNames.Add(fileName);
            formData.Add(contents);
            types.Add(mimeType);
        }

        public Hashtable headers
        {
            get
            {
                Hashtable table = new Hashtable();
                if (containsFiles)
                    table["Content-Type"] = kMultipartPrefix + Encoding.UTF8.GetString(boundary) + kTypeSuffix;
                else
                    table["Content-Type"] = kUrlEncodedType;
                return table;
            }
        }

        public byte[] data
        {
            get
            {
                MemoryStream stream = new MemoryStream(1024);
                if (containsFiles)
                    WriteMultipart(stream);
                else
                    WriteUrlEncoded(stream);
                return stream.ToArray();
            }
        }

        void WriteUrlEncoded(MemoryStream stream)
        {
            byte[] ampersand = WWW.DefaultEncoding.GetBytes("&");
            byte[] equals = WWW.DefaultEncoding.GetBytes("=");
            for (int i = 0; i < formData.Count; i++)
            {
                if (i > 0)
                    Write(stream, ampersand);
                Write(stream, WWWTranscoder.URLEncode(Encoding.UTF8.GetBytes(fieldNames[i])));
                Write(stream, equals);
                Write(stream, WWWTranscoder.URLEncode(formData[i]));
            }
        }

        void WriteMultipart(MemoryStream stream)
        {
            Encoding ascii = WWW.DefaultEncoding;
            byte[] lineBreak = ascii.GetBytes("\r\n");
            byte[] dashes = ascii.GetBytes("--");
            byte[] quote = ascii.GetBytes("\"");
            for (int i = 0; i < formData.Count; i++)
            {
                Write(stream, lineBreak);
                Write(stream, dashes);
                Write(stream, boundary);
                Write(stream, lineBreak);
                Write(stream, ascii.GetBytes("Content-Type: "));
                Write(stream, Encoding.UTF8.GetBytes(types[i]));
                Write(stream, lineBreak);
                Write(stream, ascii.GetBytes("Content-disposition: form-data; name=\""));
                WriteName(stream, fieldNames[i]);
                Write(stream, quote);
                if (fileNames[i] != null)
                {
                    Write(stream, ascii.GetBytes("; filename=\""));
                    WriteName(stream, fileNames[i]);
                    Write(stream, quote);
                }
                Write(stream, lineBreak);
                Write(stream, lineBreak);
                Write(stream, formData[i]);
            }
            Write(stream, lineBreak);
            Write(stream, dashes);
            Write(stream, boundary);
            Write(stream, dashes);
            Write(stream, lineBreak);
        }

        // A name that is not plain 7-bit text goes as an RFC 2047 encoded word.
        static void WriteName(MemoryStream stream, string name)
        {
            byte[] bytes = Encoding.UTF8.GetBytes(name);
            if (WWWTranscoder.SevenBitClean(bytes) && name.IndexOf(kEncodedWordMarker) == -1)
            {
                Write(stream, bytes);
                return;
            }
            Encoding ascii = WWW.DefaultEncoding;
            Write(stream, ascii.GetBytes("=?" + Encoding.UTF8.WebName + "?Q?"));
            Write(stream, WWWTranscoder.QPEncode(bytes));
            Write(stream, ascii.GetBytes("?="));
        }

        static void Write(MemoryStream stream, byte[] bytes)
        {
            stream.Write(bytes, 0, bytes.Length);
        }
    }
}
