using System.Collections;

namespace QVXNetKit
{
    // The recursive reader both codecs share: objects and arrays tolerate missing and doubled
    // commas, a repeated member name keeps its last value, nesting is limited. The codecs give it
    // their whitespace, containers and number rule.
    abstract class JsonTreeReader
    {
        readonly char[] m_Json;
        readonly string m_Whitespace;
        int m_Index;
        int m_Depth;

        public bool Failed { get; private set; }

        // Where reading stopped: past the value read, or at the fault.
        public int Index
        {
            get { return m_Index; }
        }

        protected JsonTreeReader(char[] json, string whitespace)
        {
            m_Json = json;
            m_Whitespace = whitespace;
        }

        protected abstract IDictionary NewObject();
        protected abstract IList NewArray();
        // The value of a run of number characters; false when it is no number.
        protected abstract bool ParseNumberText(string number, out object value);
        // What a value position holding no value gives: strict readers fail, others read nothing.
        protected abstract bool StrictValues { get; }

        int LookAhead()
        {
            return JsonTokens.LookAhead(m_Json, m_Index, m_Whitespace);
        }

        int NextToken()
        {
            return JsonTokens.NextToken(m_Json, ref m_Index, m_Whitespace);
        }

        object Fail()
        {
            Failed = true;
            return null;
        }

        public object ParseValue()
        {
            switch (LookAhead())
            {
                case JsonTokens.String:
                    return ParseString();
                case JsonTokens.Number:
                    return ParseNumber();
                case JsonTokens.ObjectOpen:
                    return ParseObject();
                case JsonTokens.ArrayOpen:
                    return ParseArray();
                case JsonTokens.True:
                    NextToken();
                    return true;
                case JsonTokens.False:
                    NextToken();
                    return false;
                case JsonTokens.Null:
                    NextToken();
                    return null;
            }
            return StrictValues ? Fail() : null;
        }

        object ParseObject()
        {
            if (++m_Depth > JsonTokens.MaxNesting)
                return Fail();
            IDictionary table = NewObject();
            NextToken();
            while (!Failed)
            {
                int token = LookAhead();
                if (token == JsonTokens.None)
                    return Fail();
                if (token == JsonTokens.Comma)
                {
                    NextToken();
                    continue;
                }
                if (token == JsonTokens.ObjectClose)
                {
                    NextToken();
                    m_Depth--;
                    return table;
                }
                string name = ParseString();
                if (Failed || NextToken() != JsonTokens.Colon)
                    return Fail();
                object value = ParseValue();
                if (Failed)
                    return null;
                table[name] = value;
            }
            return null;
        }

        object ParseArray()
        {
            if (++m_Depth > JsonTokens.MaxNesting)
                return Fail();
            IList list = NewArray();
            NextToken();
            while (!Failed)
            {
                int token = LookAhead();
                if (token == JsonTokens.None)
                    return Fail();
                if (token == JsonTokens.Comma)
                {
                    NextToken();
                    continue;
                }
                if (token == JsonTokens.ArrayClose)
                {
                    NextToken();
                    m_Depth--;
                    return list;
                }
                // A token that starts no value (a colon, a closing brace) would never be consumed:
                // the array is malformed.
                if (token == JsonTokens.Colon || token == JsonTokens.ObjectClose)
                    return Fail();
                object value = ParseValue();
                if (Failed)
                    return null;
                list.Add(value);
            }
            return null;
        }

        string ParseString()
        {
            string text = JsonTokens.ReadString(m_Json, ref m_Index, m_Whitespace);
            if (text == null)
                Fail();
            return text;
        }

        object ParseNumber()
        {
            JsonTokens.EatWhitespace(m_Json, ref m_Index, m_Whitespace);
            int end = JsonTokens.NumberEnd(m_Json, m_Index);
            string number = new string(m_Json, m_Index, end - m_Index);
            m_Index = end;
            object value;
            return ParseNumberText(number, out value) ? value : Fail();
        }
    }
}
