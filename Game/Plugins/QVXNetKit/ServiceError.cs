using System;
using System.Collections.Generic;
using System.Globalization;

namespace QVXNetKit
{
    // A web service's error, read from its JSON error text (or kept raw when it is none).
    public class ServiceError
    {
        const string kMessageMember = "message";
        const string kDetailMember = "detail";
        const string kCodeMember = "code";
        const string kExtraMember = "extra";
        const string kNotAnObject = "the service's error is not a JSON object";
        const string kFormat = "ServiceError: {0}";

        string m_Message;
        string m_Detail;
        Dictionary<string, object> m_Extra;
        int m_Code = -1;
        bool m_Raw;

        public string Message { get { return m_Message; } set { m_Message = value; } }
        public string Detail { get { return m_Detail; } set { m_Detail = value; } }
        public int Code { get { return m_Code; } set { m_Code = value; } }
        public Dictionary<string, object> Extra { get { return m_Extra; } set { m_Extra = value; } }

        // A code that is no decimal integer raises a FormatException.
        public static ServiceError FromText(string text)
        {
            var error = new ServiceError();
            if (text == null || !text.StartsWith("{"))
            {
                error.m_Message = text;
                error.m_Raw = true;
                return error;
            }
            var members = RestJson.Decode(text) as Dictionary<string, object>;
            if (members == null)
            {
                error.m_Message = kNotAnObject;
                return error;
            }
            object value;
            if (members.TryGetValue(kMessageMember, out value) && value != null)
                error.m_Message = Convert.ToString(value, CultureInfo.InvariantCulture);
            if (members.TryGetValue(kDetailMember, out value) && value != null)
                error.m_Detail = Convert.ToString(value, CultureInfo.InvariantCulture);
            if (members.TryGetValue(kCodeMember, out value) && value != null)
                error.m_Code = int.Parse(Convert.ToString(value, CultureInfo.InvariantCulture), NumberStyles.Integer, CultureInfo.InvariantCulture);
            if (members.TryGetValue(kExtraMember, out value))
                error.m_Extra = value as Dictionary<string, object>;
            return error;
        }

        public override string ToString()
        {
            if (m_Raw)
                return string.Format(CultureInfo.InvariantCulture, kFormat, m_Message);
            var record = new Dictionary<string, object>();
            record[kMessageMember] = m_Message;
            record[kDetailMember] = m_Detail;
            record[kCodeMember] = m_Code;
            record[kExtraMember] = m_Extra;
            return string.Format(CultureInfo.InvariantCulture, kFormat, JsonFormatter.FormatText(RestJson.Encode(record)));
        }
    }
}
