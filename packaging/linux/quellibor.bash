# Bash completion of quellibor: its commands, each command's options, the
# languages after --lang and, as targets, directories.

_quellibor() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local commands='status immunize remove watch repair'
    local common='--json --lang --help --version'

    # "--lang zh", and "--lang=zh", which bash splits into "--lang", "=" and
    # "zh" (the word at the cursor is "=" until a letter follows).
    if [[ $prev == --lang && $cur == = ]] ||
       [[ $prev == = && ${COMP_WORDS[COMP_CWORD - 2]} == --lang ]]; then
        [[ $cur == = ]] && cur=''
        prev=--lang
    fi
    if [[ $prev == --lang ]]; then
        mapfile -t COMPREPLY < <(compgen -W 'zh zh-Hant en' -- "$cur")
        return
    fi

    # The command is the first word that is not an option (nor the value
    # of --lang); after "--" every word is a target.
    local command='' ended='' word i
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ $word == --lang ]]; then
            [[ ${COMP_WORDS[i + 1]} == = ]] && ((i++))
            ((i++))
        elif [[ $word == -- ]]; then
            ended=1
        elif [[ -n $ended || $word != -* ]]; then
            [[ -z $command ]] && command=$word
        fi
    done

    if [[ $cur == -* && -z $ended ]]; then
        local options
        case $command in
            immunize) options='--force --all-removable' ;;
            watch) options='--force --repair' ;;
            repair) options='--dry-run' ;;
        esac
        mapfile -t COMPREPLY < <(compgen -W "$options $common" -- "$cur")
    elif [[ -z $command ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")
    elif [[ $command != watch ]]; then
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -d -- "$cur")
    fi
}
complete -F _quellibor quellibor
