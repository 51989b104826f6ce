using System.Globalization;
using System.Threading;

namespace KorvaNet
{
    // The library's report: what went wrong, a more specific type, the host concerned (1 the
    // server) and a free text. The library never changes a report after handing it out.
    public class ErrorInfo
    {
        public string Comment = "";
        public ErrorType Type = ErrorType.Ok;
        public ErrorType DetailType = ErrorType.Ok;
        public HostID Remote = HostID.None;

        const int KoreanLocale = 1042;
        const int ChineseLocale = 2052;

        public static ErrorInfo Create(ErrorType type, HostID remote, string comment)
        {
            return Fill(new ErrorInfo(), type, remote, comment);
        }

        // A report that also carries an extra object (stored only when not null).
        public static ErrorInfo Create(ErrorType type, HostID remote, string comment, object extra)
        {
            var info = new ErrorInfoWithData();
            if (extra != null)
                info.Extra = extra;
            return Fill(info, type, remote, comment);
        }

        static ErrorInfo Fill(ErrorInfo info, ErrorType type, HostID remote, string comment)
        {
            info.Type = type;
            info.Remote = remote;
            info.Comment = comment ?? "";
            return info;
        }

        // The description of a type in the language of the calling thread's locale.
        public static string TypeText(ErrorType type)
        {
            string[] table;
            switch (Thread.CurrentThread.CurrentCulture.LCID)
            {
                case KoreanLocale: table = ErrorTypeTexts.Korean; break;
                case ChineseLocale: table = ErrorTypeTexts.Chinese; break;
                default: table = ErrorTypeTexts.Default; break;
            }
            uint index = (uint)type;
            return index >= 1 && index <= ErrorTypeTexts.LastDescribed ? table[index] : table[0];
        }

        public override string ToString()
        {
            return string.Format(CultureInfo.InvariantCulture, "{0} ({1}), host {2}: {3}",
                TypeText(Type), TypeText(DetailType), (int)Remote, Comment);
        }
    }
}
