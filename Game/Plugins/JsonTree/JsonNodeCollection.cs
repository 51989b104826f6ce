using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;

namespace JsonTree
{
    // An object or an array: its nodes in insertion order.
    public abstract class JsonNodeCollection : JsonNode, IList<JsonNode>
    {
        readonly List<JsonNode> m_Items = new List<JsonNode>();

        protected JsonNodeCollection()
        {
        }

        protected JsonNodeCollection(IEnumerable<JsonNode> nodes)
        {
            m_Items.AddRange(nodes);
        }

        protected JsonNodeCollection(string name)
        {
            Name = name;
        }

        protected JsonNodeCollection(string name, IEnumerable<JsonNode> nodes)
        {
            Name = name;
            m_Items.AddRange(nodes);
        }

        protected abstract char OpeningCharacter { get; }

        protected abstract char ClosingCharacter { get; }

        public override object Value
        {
            get { return m_Items; }
        }

        public override bool Equals(object other)
        {
            throw new NotImplementedException("JsonTree: collections have no value equality");
        }

        public override int GetHashCode()
        {
            throw new NotImplementedException("JsonTree: collections have no value hash");
        }

        public override void Write(TextWriter writer)
        {
            WriteNamePrefix(writer);
            writer.Write(OpeningCharacter);
            JsonFormat.WriteLineEnd(writer);
            JsonFormat.IncreaseIndent();
            try
            {
                JsonFormat.WriteIndent(writer);
                for (int i = 0; i < m_Items.Count; i++)
                {
                    if (i > 0)
                    {
                        writer.Write(',');
                        JsonFormat.WriteLineEnd(writer);
                        JsonFormat.WriteIndent(writer);
                    }
                    m_Items[i].Write(writer);
                }
                JsonFormat.WriteLineEnd(writer);
            }
            finally
            {
                JsonFormat.DecreaseIndent();
            }
            JsonFormat.WriteIndent(writer);
            writer.Write(ClosingCharacter);
        }

        public JsonNode this[int index]
        {
            get { return m_Items[index]; }
            set { m_Items[index] = value; }
        }

        public int Count
        {
            get { return m_Items.Count; }
        }

        public bool IsReadOnly
        {
            get { return false; }
        }

        public void Add(JsonNode node)
        {
            m_Items.Add(node);
        }

        public void Insert(int index, JsonNode node)
        {
            m_Items.Insert(index, node);
        }

        public bool Remove(JsonNode node)
        {
            return m_Items.Remove(node);
        }

        public void RemoveAt(int index)
        {
            m_Items.RemoveAt(index);
        }

        public void Clear()
        {
            m_Items.Clear();
        }

        public bool Contains(JsonNode node)
        {
            return m_Items.Contains(node);
        }

        public int IndexOf(JsonNode node)
        {
            return m_Items.IndexOf(node);
        }

        public void CopyTo(JsonNode[] array, int arrayIndex)
        {
            m_Items.CopyTo(array, arrayIndex);
        }

        public IEnumerator<JsonNode> GetEnumerator()
        {
            return m_Items.GetEnumerator();
        }

        IEnumerator IEnumerable.GetEnumerator()
        {
            return m_Items.GetEnumerator();
        }
    }
}
