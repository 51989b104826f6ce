using System.Collections.Generic;
using System.IO;
using KorvaEngine;

// The ball table (with each ball's substitute reward) and the pin-set table.
public class BallInfoManager
{
    public const string BallTableFile = "ball_table.txt";
    public const string PinTableFile = "pin_table.txt";
    // The description's line-break escape and what it stands for.
    const string LineBreakEscape = "\\n";
    const string LineBreak = "\n";

    static BallInfoManager s_Instance;

    List<BallInfo> balls = new List<BallInfo>();
    Dictionary<int, BallSubstituteInfo> substitutes = new Dictionary<int, BallSubstituteInfo>();
    List<PinInfo> pinSets = new List<PinInfo>();

    public static BallInfoManager GetInstance()
    {
        if (s_Instance == null)
            s_Instance = new BallInfoManager();
        return s_Instance;
    }

    public void LoadTables()
    {
        LoadBallTable();
        LoadPinTable();
    }

    void LoadBallTable()
    {
        balls.Clear();
        substitutes.Clear();
        int id = 0, goodsKind = 0, amount = 0;
        string imageName = "", name = "", modelName = "", description = "";
        float minPower = 800f, maxPower = 900f, leftGain = 1f, rightGain = 1f, mass = 1f, loft = 0.1f;
        TableRows.ReadSkippingBadRows(BallTableFile,
            () =>
            {
                id = goodsKind = amount = 0;
                imageName = name = modelName = description = "";
                minPower = 800f; maxPower = 900f; leftGain = 1f; rightGain = 1f; mass = 1f; loft = 0.1f;
            },
            (tag, value) =>
            {
                switch (tag)
                {
                    case "id": id = TableRows.Int(value); break;
                    case "image": imageName = value; break;
                    case "name": name = TextTable.GetInstance().GetText(value); break;
                    case "model": modelName = value; break;
                    case "substituteKind": goodsKind = TableRows.Int(value); break;
                    case "substituteAmount": amount = TableRows.Int(value); break;
                    case "minPower": minPower = (float)TableRows.Double(value); break;
                    case "maxPower": maxPower = (float)TableRows.Double(value); break;
                    // Percentages in the table.
                    case "leftGain": leftGain = (float)(TableRows.Double(value) / 100.0); break;
                    case "rightGain": rightGain = (float)(TableRows.Double(value) / 100.0); break;
                    case "mass": mass = (float)(TableRows.Double(value) / 100.0); break;
                    case "loft": loft = (float)(TableRows.Double(value) / 100.0); break;
                    case "description": description = Description(value); break;
                }
            },
            () =>
            {
                if (substitutes.ContainsKey(id))
                    throw new TableRows.RowException("ball " + id + " is listed twice");
                balls.Add(new BallInfo(id, imageName, name, modelName, minPower, maxPower, leftGain, rightGain, mass, loft, description));
                substitutes.Add(id, new BallSubstituteInfo(id, goodsKind, amount));
            });
    }

    void LoadPinTable()
    {
        pinSets.Clear();
        int id = 0;
        string imageName = "", name = "", modelName = "", description = "";
        TableRows.ReadSkippingBadRows(PinTableFile,
            () => { id = 0; imageName = name = modelName = description = ""; },
            (tag, value) =>
            {
                switch (tag)
                {
                    case "id": id = TableRows.Int(value); break;
                    case "image": imageName = value; break;
                    case "name": name = TextTable.GetInstance().GetText(value); break;
                    case "model": modelName = value; break;
                    case "description": description = Description(value); break;
                }
            },
            () =>
            {
                if (pinSets.Exists(pinSet => pinSet.id == id))
                    throw new TableRows.RowException("pin set " + id + " is listed twice");
                pinSets.Add(new PinInfo(id, imageName, name, description, modelName));
            });
    }

    static string Description(string textId)
    {
        return TextTable.GetInstance().GetText(textId).Replace(LineBreakEscape, LineBreak);
    }

    public BallInfo GetBallInfo(int id)
    {
        return balls.Find(ball => ball.id == id);
    }

    public BallSubstituteInfo GetSubstitute(int ballId)
    {
        BallSubstituteInfo substitute;
        substitutes.TryGetValue(ballId, out substitute);
        return substitute;
    }

    public PinInfo GetPinInfo(int id)
    {
        return pinSets.Find(pinSet => pinSet.id == id);
    }

    public List<BallInfo> GetBalls() { return balls; }
    public List<PinInfo> GetPinSets() { return pinSets; }

    public string GetBallTablePath()
    {
        return Path.Combine(Application.temporaryCachePath, BallTableFile);
    }
}
