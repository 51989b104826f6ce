using System.Collections;
using KorvaEngine;

// The public way to start a tween: a short form that builds the table and a table form that
// normalises the caller's table, writes the kind and variant words and launches it. The "from"
// operations put the object into the given state at once and tween back to where it was.
public partial class Tween
{
    static void LaunchKind(GameObject target, Hashtable args, string kindWord, string variantWord)
    {
        var shortForm = args as ShortFormArgs;
        if (shortForm != null)
        {
            shortForm.SetWord(Keys.kind, kindWord);
            shortForm.SetWord(Keys.variant, variantWord);
        }
        else
        {
            args[Keys.kind] = kindWord;
            args[Keys.variant] = variantWord;
        }
        Launch(target, args);
    }

    // A transform under the operation's own key stands for its position, rotation and scale.
    static void ReplaceTransform(Hashtable args, string key)
    {
        var shortForm = args as ShortFormArgs;
        if (shortForm != null && shortForm.untouched && !shortForm.HoldsTransformUnder(key))
            return;
        if (!args.Contains(key) || args[key] == null || args[key].GetType() != typeof(Transform))
            return;
        var source = (Transform)args[key];
        args[Keys.position] = source.position;
        args[Keys.rotation] = source.eulerAngles;
        args[Keys.scale] = source.localScale;
    }

    static bool LocalOf(Hashtable args)
    {
        return args.Contains(Keys.local) ? (bool)args[Keys.local] : Defaults.isLocal;
    }

    public static void MoveTo(GameObject target, Vector3 position, float time)
    {
        MoveTo(target, new ShortFormArgs(Keys.position, position, time));
    }

    public static void MoveTo(GameObject target, Hashtable args)
    {
        args = NormalizeArgs(args);
        ReplaceTransform(args, Keys.position);
        LaunchKind(target, args, Words.move, Words.to);
    }

    public static void MoveFrom(GameObject target, Vector3 position, float time)
    {
        MoveFrom(target, new ShortFormArgs(Keys.position, position, time));
    }

    public static void MoveFrom(GameObject target, Hashtable args)
    {
        args = NormalizeArgs(args);
        bool local = LocalOf(args);
        Transform transform = target.transform;
        if (args.Contains(Keys.path))
        {
            Vector3[] path = PathPointsOf(args[Keys.path]);
            // An empty path becomes one of the object's own position, which the move disposes.
            if (path.Length == 0 || path[path.Length - 1] != transform.position)
            {
                var extended = new Vector3[path.Length + 1];
                path.CopyTo(extended, 0);
                extended[path.Length] = local ? transform.localPosition : transform.position;
                path = extended;
            }
            if (local)
                transform.localPosition = path[0];
            else
                transform.position = path[0];
            args[Keys.path] = path;
        }
        else
        {
            Vector3 current = local ? transform.localPosition : transform.position;
            Vector3 from = VectorFromArgs(args, Keys.position, current, source => source.position);
            if (local)
                transform.localPosition = from;
            else
                transform.position = from;
            args[Keys.position] = current;
        }
        LaunchKind(target, args, Words.move, Words.to);
    }

    public static void MoveAdd(GameObject target, Vector3 amount, float time)
    {
        MoveAdd(target, new ShortFormArgs(Keys.amount, amount, time));
    }

    public static void MoveAdd(GameObject target, Hashtable args)
    {
        LaunchKind(target, NormalizeArgs(args), Words.move, Words.add);
    }

    public static void MoveBy(GameObject target, Vector3 amount, float time)
    {
        MoveBy(target, new ShortFormArgs(Keys.amount, amount, time));
    }

    public static void MoveBy(GameObject target, Hashtable args)
    {
        LaunchKind(target, NormalizeArgs(args), Words.move, Words.by);
    }

    public static void ScaleTo(GameObject target, Vector3 scale, float time)
    {
        ScaleTo(target, new ShortFormArgs(Keys.scale, scale, time));
    }

    public static void ScaleTo(GameObject target, Hashtable args)
    {
        args = NormalizeArgs(args);
        ReplaceTransform(args, Keys.scale);
        LaunchKind(target, args, Words.scale, Words.to);
    }

    public static void ScaleFrom(GameObject target, Vector3 scale, float time)
    {
        ScaleFrom(target, new ShortFormArgs(Keys.scale, scale, time));
    }

    public static void ScaleFrom(GameObject target, Hashtable args)
    {
        args = NormalizeArgs(args);
        Transform transform = target.transform;
        Vector3 current = transform.localScale;
        transform.localScale = VectorFromArgs(args, Keys.scale, current, source => source.localScale);
        args[Keys.scale] = current;
        LaunchKind(target, args, Words.scale, Words.to);
    }

    public static void ScaleAdd(GameObject target, Vector3 amount, float time)
    {
        ScaleAdd(target, new ShortFormArgs(Keys.amount, amount, time));
    }

    public static void ScaleAdd(GameObject target, Hashtable args)
    {
        LaunchKind(target, NormalizeArgs(args), Words.scale, Words.add);
    }

    public static void ScaleBy(GameObject target, Vector3 amount, float time)
    {
        ScaleBy(target, new ShortFormArgs(Keys.amount, amount, time));
    }

    public static void ScaleBy(GameObject target, Hashtable args)
    {
        LaunchKind(target, NormalizeArgs(args), Words.scale, Words.by);
    }

    public static void RotateTo(GameObject target, Vector3 rotation, float time)
    {
        RotateTo(target, new ShortFormArgs(Keys.rotation, rotation, time));
    }

    public static void RotateTo(GameObject target, Hashtable args)
    {
        args = NormalizeArgs(args);
        ReplaceTransform(args, Keys.rotation);
        LaunchKind(target, args, Words.rotate, Words.to);
    }

    public static void RotateFrom(GameObject target, Vector3 rotation, float time)
    {
        RotateFrom(target, new ShortFormArgs(Keys.rotation, rotation, time));
    }

    public static void RotateFrom(GameObject target, Hashtable args)
    {
        args = NormalizeArgs(args);
        bool local = LocalOf(args);
        Transform transform = target.transform;
        Vector3 current = local ? transform.localEulerAngles : transform.eulerAngles;
        Vector3 from = VectorFromArgs(args, Keys.rotation, current, source => source.eulerAngles);
        if (local)
            transform.localEulerAngles = from;
        else
            transform.eulerAngles = from;
        args[Keys.rotation] = current;
        LaunchKind(target, args, Words.rotate, Words.to);
    }

    public static void RotateAdd(GameObject target, Vector3 amount, float time)
    {
        RotateAdd(target, new ShortFormArgs(Keys.amount, amount, time));
    }

    public static void RotateAdd(GameObject target, Hashtable args)
    {
        LaunchKind(target, NormalizeArgs(args), Words.rotate, Words.add);
    }

    // amount in turns: 1 is 360 degrees.
    public static void RotateBy(GameObject target, Vector3 amount, float time)
    {
        RotateBy(target, new ShortFormArgs(Keys.amount, amount, time));
    }

    public static void RotateBy(GameObject target, Hashtable args)
    {
        LaunchKind(target, NormalizeArgs(args), Words.rotate, Words.by);
    }

    // A zero move that completes at once.
    public static void Prime(GameObject target)
    {
        MoveBy(target, Vector3.zero, 0f);
    }
}
