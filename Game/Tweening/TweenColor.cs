using System.Collections;
using System.Collections.Generic;
using KorvaEngine;

// Colour tweens drive whatever shows the object, chosen anew each step: its GUI texture, else its
// GUI text's material, else every material of its renderer (the tween's colour property), else
// its light. Fades are colour tweens of the alpha alone.
public partial class Tween
{
    public static void ColorTo(GameObject target, Color color, float time)
    {
        ColorTo(target, new ShortFormArgs(Keys.color, color, time));
    }

    public static void ColorTo(GameObject target, Hashtable args)
    {
        LaunchColor(target, NormalizeArgs(args), false);
    }

    public static void ColorFrom(GameObject target, Color color, float time)
    {
        ColorFrom(target, new ShortFormArgs(Keys.color, color, time));
    }

    public static void ColorFrom(GameObject target, Hashtable args)
    {
        LaunchColor(target, NormalizeArgs(args), true);
    }

    public static void FadeTo(GameObject target, float alpha, float time)
    {
        ColorTo(target, new ShortFormArgs(Keys.alpha, alpha, time));
    }

    public static void FadeTo(GameObject target, Hashtable args)
    {
        ColorTo(target, args);
    }

    public static void FadeFrom(GameObject target, float alpha, float time)
    {
        ColorFrom(target, new ShortFormArgs(Keys.alpha, alpha, time));
    }

    public static void FadeFrom(GameObject target, Hashtable args)
    {
        ColorFrom(target, args);
    }

    // Unless withchildren is false every descendant gets a silent copy of the table (walked with
    // a stack: the scene decides the depth); the object's own tween comes last.
    static void LaunchColor(GameObject target, Hashtable args, bool from)
    {
        if (!args.Contains(Keys.ease))
            args[Keys.ease] = EaseType.linear.ToString();
        if (!args.Contains(Keys.withchildren) || (bool)args[Keys.withchildren])
        {
            var descendants = new List<GameObject>();
            var pending = new Stack<Transform>();
            pending.Push(target.transform);
            while (pending.Count > 0)
            {
                foreach (Transform child in pending.Pop())
                {
                    descendants.Add(child.gameObject);
                    pending.Push(child);
                }
            }
            foreach (GameObject descendant in descendants)
            {
                var copy = (Hashtable)args.Clone();
                copy[Keys.childcopy] = true;
                LaunchOneColor(descendant, copy, from);
            }
        }
        LaunchOneColor(target, args, from);
    }

    static void LaunchOneColor(GameObject target, Hashtable args, bool from)
    {
        if (from)
        {
            Color current = SourceColor(target);
            Color start = ColorFromArgs(args, current);
            if (args.Contains(Keys.amount))
            {
                start.a = (float)args[Keys.amount];
                args.Remove(Keys.amount);
            }
            else if (args.Contains(Keys.alpha))
            {
                start.a = (float)args[Keys.alpha];
                args.Remove(Keys.alpha);
            }
            SetSourceColor(target, start);
            args[Keys.color] = current;
        }
        LaunchKind(target, args, Words.color, Words.to);
    }

    // color wins over r, g, b and a.
    static Color ColorFromArgs(Hashtable args, Color fallback)
    {
        if (args.Contains(Keys.color))
            return (Color)args[Keys.color];
        if (args.Contains(Keys.r))
            fallback.r = (float)args[Keys.r];
        if (args.Contains(Keys.g))
            fallback.g = (float)args[Keys.g];
        if (args.Contains(Keys.b))
            fallback.b = (float)args[Keys.b];
        if (args.Contains(Keys.a))
            fallback.a = (float)args[Keys.a];
        return fallback;
    }

    // The first source's colour (a renderer's main material), transparent black without one.
    static Color SourceColor(GameObject target)
    {
        if (target.guiTexture != null)
            return target.guiTexture.color;
        if (target.guiText != null)
            return target.guiText.material.color;
        if (target.renderer != null)
            return target.renderer.material.color;
        if (target.light != null)
            return target.light.color;
        return new Color(0f, 0f, 0f, 0f);
    }

    static void SetSourceColor(GameObject target, Color color)
    {
        if (target.guiTexture != null)
            target.guiTexture.color = color;
        else if (target.guiText != null)
            target.guiText.material.color = color;
        else if (target.renderer != null)
            target.renderer.material.color = color;
        else if (target.light != null)
            target.light.color = color;
    }

    void PrepareColor()
    {
        string property = colorProperty.ToString();
        if (guiTexture != null)
            colorTargets = StartColors(guiTexture.color);
        else if (guiText != null)
            colorTargets = StartColors(guiText.material.color);
        else if (renderer != null)
        {
            Material[] materials = renderer.materials;
            colorTargets = new Color[materials.Length, 3];
            for (int i = 0; i < materials.Length; ++i)
                colorTargets[i, 0] = colorTargets[i, 1] = materials[i].GetColor(property);
        }
        else if (light != null)
            colorTargets = StartColors(light.color);
        else
            colorTargets = new Color[1, 3];
        for (int i = 0; i < colorTargets.GetLength(0); ++i)
        {
            Color end = ColorFromArgs(arguments, colorTargets[i, 1]);
            if (arguments.Contains(Keys.amount))
                end.a = (float)arguments[Keys.amount];
            else if (arguments.Contains(Keys.alpha))
                end.a = (float)arguments[Keys.alpha];
            colorTargets[i, 1] = end;
        }
    }

    static Color[,] StartColors(Color current)
    {
        var table = new Color[1, 3];
        table[0, 0] = table[0, 1] = current;
        return table;
    }

    void StepColor()
    {
        for (int i = 0; i < colorTargets.GetLength(0); ++i)
            colorTargets[i, 2] = Ease(colorTargets[i, 0], colorTargets[i, 1], percentage);
        WriteColors(2);
        // Exactly the end, whatever the curve did on the way.
        if (percentage == 1f)
            WriteColors(1);
    }

    void WriteColors(int column)
    {
        int rows = colorTargets.GetLength(0);
        if (guiTexture != null)
            guiTexture.color = colorTargets[0, column];
        else if (guiText != null)
            guiText.material.color = colorTargets[0, column];
        else if (renderer != null)
        {
            // A renderer that lost materials during the tween gets only the ones it still has.
            Material[] materials = renderer.materials;
            string property = colorProperty.ToString();
            for (int i = 0; i < rows && i < materials.Length; ++i)
                materials[i].SetColor(property, colorTargets[i, column]);
        }
        else if (light != null)
            light.color = colorTargets[0, column];
    }
}
