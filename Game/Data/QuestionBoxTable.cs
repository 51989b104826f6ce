using System.Collections.Generic;

// The question-box kinds by box id, from their table.
public class QuestionBoxTable
{
    public const string TableFile = "question_box_table.txt";

    static QuestionBoxTable s_Instance;

    readonly Dictionary<int, QuestionBoxInfo> m_Rows = new Dictionary<int, QuestionBoxInfo>();

    public static QuestionBoxTable GetInstance()
    {
        if (s_Instance == null)
            s_Instance = new QuestionBoxTable();
        return s_Instance;
    }

    // A row that does not convert, or repeats a box id (the first stays), is left out and reported.
    public void Load()
    {
        m_Rows.Clear();
        QuestionBoxInfo row = null;
        TableRows.ReadSkippingBadRows(TableFile,
            () => row = new QuestionBoxInfo(),
            (tag, value) =>
            {
                switch (tag)
                {
                    case "id": row.boxId = TableRows.Int(value); break;
                    case "value1": row.value1 = TableRows.Int(value); break;
                    case "value2": row.value2 = TableRows.Int(value); break;
                    case "amount": row.amount = TableRows.Long(value); break;
                }
            },
            () =>
            {
                if (m_Rows.ContainsKey(row.boxId))
                    throw new TableRows.RowException("box " + row.boxId + " is listed twice");
                m_Rows.Add(row.boxId, row);
            });
    }

    public QuestionBoxInfo Find(int boxId)
    {
        QuestionBoxInfo row;
        return m_Rows.TryGetValue(boxId, out row) ? row : null;
    }
}
